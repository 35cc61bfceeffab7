// A command channel's send-and-receive step: send the bytes, wait for the printer's reply.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/qx_api_channel.h"

// No open channel to send on.
inline constexpr int kQxNoChannel = -16;
inline constexpr uint32_t kQxReplyTimeoutMs = 5000;

class CQxApiEx : public CQxApiChannel {
  public:
    CQxApiEx(int nameType, const wchar_t* name, uint32_t channel, uint16_t modeMask);
    // Closes the channel if it is still open.
    ~CQxApiEx() override;

    // The reply length (reply in *reply), 0 for no reply, or a negative result.
    virtual int GetPrinterReply(std::vector<uint8_t>* reply);
    // Sends the cartridge replacement reset; returns like CommonQXSend.
    virtual int GetCsicReplacementReset(std::vector<uint8_t>* reply);

    // Sends and waits for the reply: the reply length or a result code; -16 no open channel.
    int CommonQXSend(const uint8_t* bytes, int length, std::vector<uint8_t>* reply);
    bool IsChannelOpen() const { return ChannelHandle() > 0; }

  protected:
    // The library's two-call receive; traces each call's result with the given formats
    // (%d result, %d size; null: not traced).
    int ReceiveSized(uint32_t timeoutMs, std::vector<uint8_t>* reply, const wchar_t* firstTrace,
                     const wchar_t* secondTrace);
    // The bytes of the last send, so that a reply can be matched to its request.
    const std::vector<uint8_t>& LastSent() const { return m_LastSent; }

  private:
    std::vector<uint8_t> m_LastSent;
};
