// The cartridge chip query: asks the printer for the chip data of the selected slots, one
// request at a time over a command channel, and judges each chip's logo text. The replies are
// handled on the channel's thread; the caller waits until the query ends (optionally keeping
// its own windows alive meanwhile).
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "cartridge/csic_logo_flags.h"
#include "cartridge/csic_reply.h"
#include "config/win_handles.h"

class CQxCmdChnl;

class CsicIIStatusCheck {
  public:
    // Results besides 0.
    static constexpr int kErrPrinterName = -51;
    static constexpr int kErrNoObject = -59;   // the channel object could not be created
    static constexpr int kErrNoChannel = -61;  // none selected, open failed or not a local type
    static constexpr int kErrNotBound = -62;   // the communication library is not bound
    static constexpr int kErrNoSlot = -64;     // the RC code selects no slot
    static constexpr int kErrSend = -65;       // a request could not be sent or got no reply
    static constexpr int kErrRetries = -66;    // three failed network attempts in a row

    // How long a whole query may take before it ends with kErrSend: four slots with three
    // network attempts each, every one waiting out the printer's reply time-out.
    static constexpr DWORD kDefaultTimeoutMs = 90000;

    CsicIIStatusCheck();
    ~CsicIIStatusCheck();
    CsicIIStatusCheck(const CsicIIStatusCheck&) = delete;
    CsicIIStatusCheck& operator=(const CsicIIStatusCheck&) = delete;

    // useRcCode = 0: all four slots. Otherwise the slots that rcCode selects (the RC code of a
    // preceding status check); rcCode -1 ends with -64 unless allowAll is set, and 0 selects
    // all four. pumpMessages keeps the calling thread's windows alive while it waits.
    int CheckComInkStatus(const std::wstring& printerName, int useRcCode, int allowAll,
                          int32_t rcCode = -1, bool pumpMessages = false);

    int Result() const { return m_nResult; }
    // 1 = the slot's chip has a logo error.
    const CsicLogoFlags& LogoFlags() const { return m_LogoFlags; }
    // 1 parsed, -1 failed, 0 not asked.
    int AnalyzeResult(int slot) const;
    const std::array<CsicCartridgeInfo, kCsicSlots>& Records() const { return m_Records; }

    static void SetTimeoutForTest(DWORD ms);

  private:
    static void Notice(void* self, UINT message, WPARAM wParam, LPARAM lParam);
    int Initialize(const std::wstring& printerName);
    int Open(int useRcCode, int allowAll, int32_t rcCode);
    // Reply handling, on the channel's thread.
    void OnQxSendRev(int handle, int length);
    bool SendNextPending();
    void CheckLOGOstringErr();
    void Finish(int result);
    void Wait(bool pumpMessages);
    void ReleaseChannel();

    std::unique_ptr<CQxCmdChnl> m_pChannel;
    std::array<CsicCartridgeInfo, kCsicSlots> m_Records{};
    std::array<int, kCsicSlots> m_AnalyzeResults{};
    CsicLogoFlags m_LogoFlags{};
    int m_nRetry = 0;
    unsigned m_uPending = 0;  // bit i = slot i + 1 still to ask
    int m_nCurrentSlot = -1;
    int32_t m_nRcCode = 0;
    bool m_bNetwork = false;
    int m_nResult = 0;
    std::atomic<int> m_bFinished{0};
    UniqueHandle m_hDone;
};
