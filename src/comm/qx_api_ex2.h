// Commands to a printer behind a network print server: on channel 4 they travel inside SNMPv1
// GetRequests, and the printer's answer comes back as the value of the GetResponse.
#pragma once

#include <atomic>

#include "comm/qx_api_ex.h"

inline constexpr uint32_t kPrintServerChannel = 4;
inline constexpr uint32_t kQxSnmpReplyTimeoutMs = 2000;
inline constexpr int kSnmpPacketMax = 256;

class CQxApiEx2 : public CQxApiEx {
  public:
    CQxApiEx2(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask);
    ~CQxApiEx2() override = default;

    // The packet's length in out (256 bytes), or 0 when the command does not fit.
    int MakeSnmpPacket(const uint8_t* bytes, int length, uint8_t* out);
    // 1 commands go inside SNMP, 0 directly; -1 undecided (not channel 4, or the device ID
    // names no "D4" command set), which leaves the type as it was.
    int CheckPrintServer();
    // Sends the status probe inside SNMP; returns like CommonQXSend.
    int GetPrinterStatus(std::vector<uint8_t>* reply);
    int GetCsicReplacementReset(std::vector<uint8_t>* reply) override;
    int GetCsicReplacementResetNetWork(std::vector<uint8_t>* reply);
    // After an SNMP request on channel 4: the value of the matching GetResponse without its
    // first byte. Plain replies otherwise.
    int GetPrinterReply(std::vector<uint8_t>* reply) override;

    int PrintServerType() const { return m_nPrintServerType.load(); }
    uint8_t LastErrorStatus() const { return m_byErrorStatus; }
    // Commands for this channel must be wrapped into SNMP first.
    bool UsesSnmp() const;

  private:
    // Wraps the command and sends it; returns like CommonQXSend, -1 when it does not fit.
    int SendWrapped(const uint8_t* bytes, int length, std::vector<uint8_t>* reply);
    int ReadSnmpReply(std::vector<uint8_t>* reply);

    std::atomic<int> m_nPrintServerType{-1};
    uint8_t m_byErrorStatus = 0;
};
