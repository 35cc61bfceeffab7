/*
 * Reads a printer's status and, on request, works out a logo error flag for each cartridge slot.
 * CheckPrnStatus clears the earlier results, ReadStatus leaves the decoded status in m_pStatus,
 * and JudgeCartridges takes the flags from its logo word or else from a chip query. The getters
 * read this stored state and give -1 while it is not there.
 */
#include "cartridge/csic_status_check.h"

#include <windows.h>

#include <vector>

#include "cartridge/csic_ii_status_check.h"
#include "cartridge/csic_logo_flags.h"
#include "comm/qx_api_channel.h"
#include "comm/qx_api_defs.h"
#include "config/trace_scope.h"
#include "status/status_info.h"

namespace {
// A printer that is busy for a moment is asked again a few times.
constexpr int kReadAttempts = 3;
constexpr DWORD kBusyDelayMs = 300;
}  // namespace

int32_t CsicStatusCheck::RcCode() const {
    return m_pStatus ? m_pStatus->StatusData().RcCode : -1;
}

int32_t CsicStatusCheck::LogoResult() const {
    return m_pStatus ? m_pStatus->StatusData().LogoResult : -1;
}

int CsicStatusCheck::GenuineValue(int slot) const {
    // m_bChipInfo tells a flag of 0 that was judged from one that was merely cleared.
    if (!m_bChipInfo || slot < 0 || slot >= kCsicSlots) return -1;
    return m_LogoFlags[slot];
}

int CsicStatusCheck::CheckPrnStatus(const std::wstring& printerName, int mode) {
    TraceScope trace(L"CsicStatusCheck::CheckPrnStatus");
    trace.Write(L"PrinterName = %ls, Mode = %d\n", printerName.c_str(), mode);
    m_pStatus.reset();
    m_bChipInfo = false;
    m_LogoFlags = {};
    m_Records = {};
    const int result = ReadStatus(printerName);
    if (result != 0) {
        trace.Write(L"Error CsicStatusCheck : %d\n", result);
        return result;
    }
    trace.Write(L"RCcode : %#x\n", RcCode());
    trace.Write(L"LOGO result : %#x\n", LogoResult());
    // Its outcome does not change the return value: when no flags could be worked out, the call
    // still gives 0 and GenuineValue gives -1.
    if (mode == kCheckCartridges) JudgeCartridges(printerName);
    return 0;
}

int CsicStatusCheck::ReadStatus(const std::wstring& printerName) {
    TraceScope trace(L"CsicStatusCheck::ReadStatus");
    if (printerName.empty()) return kErrPrinterName;
    CQxApiChannel channel(kQxNamePrinter, printerName.c_str(), 0, kModeMaskStatus);
    if (!channel.IsEnable()) return kErrNotBound;
    m_dwChannel = channel.SearchStatusChannel();
    trace.Write(L"SelChannelNo. = %#x\n", m_dwChannel);
    if (m_dwChannel == 0) return kErrNoChannel;
    m_wMode = channel.SelectedEntry().wMode;
    if (channel.OpenChannel() <= 0) return kErrNoChannel;

    std::vector<uint8_t> reply;
    int length = 0;
    // Each attempt asks for the size with a null buffer and then fetches the data. Only
    // kQxNotAvailableNow from either call leads to another attempt; other failures end the loop
    // with length 0.
    for (int attempt = 0; attempt < kReadAttempts && length <= 0; ++attempt) {
        if (attempt > 0) Sleep(kBusyDelayMs);
        int size = 0;
        int result = channel.QXGetStatus(channel.ChannelHandle(), nullptr, &size);
        trace.Write(L"QXGetStatus(1st) : %d\n", result);
        if (result == kQxNotAvailableNow) continue;
        if (result != kQxSizeNeeded || size <= 0) break;
        reply.assign(static_cast<size_t>(size) + 1, 0);
        int got = size;
        result = channel.QXGetStatus(channel.ChannelHandle(), reply.data(), &got);
        trace.Write(L"QXGetStatus(2nd) : %d\n", result);
        if (result == kQxNotAvailableNow) continue;
        if (result <= 0) break;
        // Only the bytes that arrived, and never more than the buffer holds.
        length = got > 0 && got < size ? got : size;
    }
    channel.CloseChannel();
    if (length <= 0) return kErrNoStatus;

    CStatusInfo info;
    m_pStatus = info.CreateStatusObject(m_dwChannel, reply.data(), length, 0, m_wMode & 0x8000, 0);
    if (!m_pStatus || !m_pStatus->IsDecoded()) {
        trace.Write(L"Error : status reply not decoded\n");
        // Dropped so that RcCode and LogoResult give -1 instead of values from an undecoded reply.
        m_pStatus.reset();
        return kErrNoStatus;
    }
    return 0;
}

void CsicStatusCheck::JudgeCartridges(const std::wstring& printerName) {
    TraceScope trace(L"CsicStatusCheck::JudgeCartridges");
    int32_t rc = RcCode();
    // An unknown code and 0 both stand for all four slots. A code such as 0x10 selects none, so
    // nothing is judged and m_bChipInfo stays false.
    if (rc == -1 || rc == 0) rc = 0xF;
    if ((rc & 0xF) == 0) return;
    const int32_t logo = LogoResult();
    // A logo word in the status makes the slower chip query unnecessary; m_Records then stays at
    // its unknown values.
    if (logo != -1) {
        CsicWrDlg::CheckLOGOflagErr(logo, rc & 0xF, &m_LogoFlags);
        m_bChipInfo = true;
        return;
    }
    CsicIIStatusCheck chips;
    if (chips.CheckComInkStatus(printerName, 1, 1, rc) != 0) return;
    m_LogoFlags = chips.LogoFlags();
    m_Records = chips.Records();
    m_bChipInfo = true;
}
