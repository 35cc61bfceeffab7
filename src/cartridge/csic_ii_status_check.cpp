/*
 * Asks a printer for the chip data of the selected cartridge slots, one request at a time, and
 * flags slots whose logo text is not accepted. CheckComInkStatus runs Initialize, Open and Wait on
 * the calling thread; Open sends the first request, and OnQxSendRev, on the channel's thread,
 * parses each reply and sends the next. Finish ends the query from either thread by storing the
 * result and setting m_hDone, which Wait watches. ReleaseChannel must end the channel's thread
 * before the results are read.
 */
#include "cartridge/csic_ii_status_check.h"

#include <new>

#include "cartridge/logo_words.h"
#include "comm/qx_cmd_chnl.h"
#include "config/trace_scope.h"
#include "comm/qx_messages.h"

namespace {
constexpr uint32_t kLocalChannelBits = 0x10000005;
constexpr DWORD kStartWaitMs = 800;
constexpr DWORD kRetryDelayMs = 1500;
constexpr int kMaxAttempts = 3;
constexpr unsigned kAllSlots = 0xF;
// Bit of each slot in the order the slots are asked; -1 ends.
constexpr struct {
    unsigned bit;
    int slot;
} kSlotOrder[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {0, -1}};

DWORD g_timeoutMs = CsicIIStatusCheck::kDefaultTimeoutMs;
}  // namespace

CsicIIStatusCheck::CsicIIStatusCheck() = default;

CsicIIStatusCheck::~CsicIIStatusCheck() {
    ReleaseChannel();
}

void CsicIIStatusCheck::SetTimeoutForTest(DWORD ms) {
    g_timeoutMs = ms == 0 ? kDefaultTimeoutMs : ms;
}

int CsicIIStatusCheck::AnalyzeResult(int slot) const {
    return slot >= 0 && slot < kCsicSlots ? m_AnalyzeResults[slot] : 0;
}

// A failing step skips the later ones but not ReleaseChannel, so no channel outlives the call.
// After an error the logo flags are all 0, while m_Records and m_AnalyzeResults keep what was
// parsed before it.
int CsicIIStatusCheck::CheckComInkStatus(const std::wstring& printerName, int useRcCode,
                                         int allowAll, int32_t rcCode, bool pumpMessages) {
    TraceScope trace(L"CsicIIStatusCheck::CheckComInkStatus");
    trace.Write(L"PrinterName = %ls, bUseRCcode = %d, bAllowAll = %d\n", printerName.c_str(),
                useRcCode, allowAll);
    m_Records = {};
    m_AnalyzeResults = {};
    m_LogoFlags = {};
    m_nResult = 0;
    m_bFinished = 0;
    int result = Initialize(printerName);
    if (result == 0) result = Open(useRcCode, allowAll, rcCode);
    if (result == 0) Wait(pumpMessages);
    // The channel's thread is joined before its result is read.
    ReleaseChannel();
    if (result == 0) result = m_nResult;
    if (result != 0) {
        m_LogoFlags = {};
        trace.Write(L"Error CsicIIStatusCheck : %d\n", result);
    }
    m_nResult = result;
    return result;
}

int CsicIIStatusCheck::Initialize(const std::wstring& printerName) {
    TraceScope trace(L"CsicIIStatusCheck::Initialize");
    if (printerName.empty()) return kErrPrinterName;
    m_pChannel.reset(new (std::nothrow) CQxCmdChnl(1, printerName.c_str(), 0));
    if (!m_pChannel) return kErrNoObject;
    if (!m_pChannel->IsEnable()) return kErrNotBound;
    if (!m_pChannel->IsSelected()) m_pChannel->SelectChannel(kLocalChannelBits, kModeMaskCommand);
    const QxChannelEntry& entry = m_pChannel->SelectedEntry();
    if (!m_pChannel->IsSelected() || (entry.dwChannel & kLocalChannelBits) == 0) {
        trace.Write(L"Error : no command channel\n");
        return kErrNoChannel;
    }
    // Decides what OnQxSendRev does with a reply that does not parse: ask again when set,
    // otherwise record -1 and go on to the next slot.
    m_bNetwork = (entry.wMode & 0x8000) != 0;
    // Manual reset, so the event stays set and Wait returns at once when the query ended before it
    // was called.
    m_hDone.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return m_hDone ? 0 : kErrNoObject;
}

int CsicIIStatusCheck::Open(int useRcCode, int allowAll, int32_t rcCode) {
    TraceScope trace(L"CsicIIStatusCheck::OnInitDialog");
    const int handle = m_pChannel->OpenChannel();
    if (handle <= 0) {
        trace.Write(L"Error : Channel Open : iRet=%d\n", handle);
        return kErrNoChannel;
    }
    if (m_pChannel->SelectedEntry().dwChannel == kPrintServerChannel &&
        m_pChannel->CheckPrintServer() < 0)
        return kErrNoChannel;
    m_nRetry = 0;
    if (m_pChannel->StartBlockingThread(nullptr, &CsicIIStatusCheck::Notice, this) == 0)
        return kErrNoObject;
    Sleep(kStartWaitMs);

    int32_t rc = 0;
    if (useRcCode != 0) {
        rc = rcCode;
        trace.Write(L"RCcode : %#x\n", rc);
        if (rc == -1) {
            if (allowAll == 0) return kErrNoSlot;
            rc = 0;
        }
    }
    m_nRcCode = rc;
    // Only the low four bits select slots: 0x5 asks slots 0 and 2, while 0x10 leaves nothing and
    // ends with kErrNoSlot.
    m_uPending = rc == 0 ? kAllSlots : static_cast<unsigned>(rc) & kAllSlots;
    if (m_uPending == 0) return kErrNoSlot;
    return SendNextPending() ? 0 : kErrSend;
}

bool CsicIIStatusCheck::SendNextPending() {
    for (const auto& row : kSlotOrder) {
        if (row.slot < 0) break;
        if ((m_uPending & row.bit) == 0) continue;
        // Set before the request goes out, because the reply is matched against it on the
        // channel's thread. The pending bit stays set until the reply is handled, so a repeated
        // call asks the same slot again.
        m_nCurrentSlot = row.slot;
        return m_pChannel->AddCsicRequest(row.slot);
    }
    m_nCurrentSlot = -1;
    return false;
}

void CsicIIStatusCheck::Notice(void* self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_QXSENDREV) return;
    static_cast<CsicIIStatusCheck*>(self)->OnQxSendRev(static_cast<int>(wParam),
                                                       static_cast<int>(lParam));
}

void CsicIIStatusCheck::OnQxSendRev(int handle, int length) {
    TraceScope trace(L"CsicIIStatusCheck::OnQxSendRev");
    if (m_bFinished.load() != 0 || !m_pChannel) return;
    const int own = m_pChannel->ChannelHandle() > 0 ? m_pChannel->ChannelHandle() : 0;
    if (handle != own || m_nCurrentSlot < 0) return;
    QxQueueEntry entry;
    const bool got = m_pChannel->GetReply(&entry);
    m_pChannel->DeleteReply();
    if (length <= 0 || !got) {
        trace.Write(L"QXAPI function call error. return value = %d\n", length);
        Finish(kErrSend);
        return;
    }
    const int slot = m_nCurrentSlot;
    int parsed = -1;
    // A plain request names its slot: a reply to another request is not this slot's data.
    const auto& request = entry.Request;
    const bool plain = request.size() == 6 && request[0] == 'i' && request[1] == 'i';
    // The sixth request byte counts slots from 1, so slot 2 expects 3. On a mismatch parsed stays
    // -1 and counts as a failed attempt; a request of another form skips this test.
    if (!plain || request[5] == slot + 1) {
        parsed = AnalyzeInfomationData(entry.Reply.data(), static_cast<int>(entry.Reply.size()),
                                       m_Records.data(), slot);
    }
    trace.Write(L"Analyze CSIC reply result : %d\n", parsed);
    m_AnalyzeResults[slot] = parsed;
    if (parsed != 1 && m_bNetwork) {
        // m_nRetry goes back to 0 whenever a slot is done, so the limit is per slot: two failures
        // each wait and ask again, the third ends the whole query.
        if (++m_nRetry >= kMaxAttempts) {
            Finish(kErrRetries);
            return;
        }
        Sleep(kRetryDelayMs);
        // Wait may have timed out during the sleep, so the end flag is tested again before
        // sending.
        if (m_bFinished.load() == 0 && !SendNextPending()) Finish(kErrSend);
        return;
    }
    m_nRetry = 0;
    m_uPending &= ~(1u << slot);
    if (m_uPending == 0) {
        CheckLOGOstringErr();
        Finish(0);
        return;
    }
    if (!SendNextPending()) Finish(kErrSend);
}

// A flag of 0 means an accepted logo or a slot that was not judged: not parsed, not selected by
// the RC code, or of format version 0. An unreadable version stays 0xFF and is still judged.
void CsicIIStatusCheck::CheckLOGOstringErr() {
    TraceScope trace(L"CsicIIStatusCheck::CheckLOGOstringErr");
    for (int i = 0; i < kCsicSlots; ++i) {
        m_LogoFlags[i] = 0;
        if (m_AnalyzeResults[i] != 1) continue;
        if (m_nRcCode != 0 && ((m_nRcCode >> i) & 1) == 0) continue;
        const CsicCartridgeInfo& r = m_Records[i];
        trace.Write(L"%d, Format version = %d\n", i, r.byFormatVersion);
        if (r.byFormatVersion == 0) continue;
        m_LogoFlags[i] = IsGenuineLogo(r.strLogo) ? 0 : 1;
        trace.Write(L"*** Bit %d   ink : %ls\n", i, m_LogoFlags[i] ? L"Error ***" : L"Ok    ***");
    }
}

void CsicIIStatusCheck::Finish(int result) {
    int expected = 0;
    // Both threads can get here, for instance when a time-out meets the last reply; the exchange
    // lets only the first one store its result.
    if (!m_bFinished.compare_exchange_strong(expected, 1)) return;
    m_nResult = result;
    if (m_hDone) SetEvent(m_hDone.get());
}

void CsicIIStatusCheck::Wait(bool pumpMessages) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is
        // 0x20 ms. Recomputing it each turn keeps handled messages from extending the time-out.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= g_timeoutMs) break;
        HANDLE done = m_hDone.get();
        const DWORD wait = pumpMessages ? MsgWaitForMultipleObjects(
                                              1, &done, FALSE, g_timeoutMs - elapsed, QS_ALLINPUT)
                                        : WaitForSingleObject(done, g_timeoutMs - elapsed);
        if (wait == WAIT_OBJECT_0) return;
        if (wait != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Leave the quit for the loop that owns it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                Finish(kErrSend);
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    TraceScope(L"CsicIIStatusCheck::Wait").Write(L"Error : no answer in %lu ms\n", g_timeoutMs);
    Finish(kErrSend);
}

void CsicIIStatusCheck::ReleaseChannel() {
    if (!m_pChannel) return;
    // The thread must end before the channel is closed and freed, because OnQxSendRev uses
    // m_pChannel.
    m_pChannel->EndBlockingThread(1);
    m_pChannel->CloseChannel();
    m_pChannel.reset();
}
