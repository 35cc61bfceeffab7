#include "comm/qx_stat_channel.h"

#include "comm/qx_messages.h"
#include "comm/sized_read.h"
#include "config/trace_scope.h"

namespace {
constexpr DWORD kStartDelayMs = 500;
constexpr DWORD kSleepStepMs = 1000;
constexpr uint32_t kOwnStatusChannels[] = {4, 0x10000005, 0x10010003};
}  // namespace

CQxStatChannel::CQxStatChannel(int nameType, const wchar_t* name)
    : CQxApiChannel(nameType, name, 0, kModeMaskCommand) {}

CQxStatChannel::~CQxStatChannel() {
    // Virtual calls made in a destructor stop at this class, so a derived object also gets this
    // version, after its own part is gone.
    EndStatusThread(1);
}

int CQxStatChannel::StartStatusThread(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue) {
    TraceScope trace(L"CQxStatChannel::StartStatusThread");
    if (IsRunning()) return 0;
    // The flag can be 0 while an earlier thread is still finishing, as after EndStatusThread(0).
    // Joining it first keeps m_Notice from changing while that thread may still read it.
    JoinThread();
    m_Notice = QxNoticeTarget{hWnd, pfnCallback, pUserValue};
    // Set before the thread starts, so that its first test never sees a stale 0.
    m_bRunning = 1;
    m_hThread.reset(CreateThread(nullptr, 0, &CQxStatChannel::ThreadProc, this, 0, nullptr));
    if (!m_hThread) {
        trace.Write(L"CreateThread failed : %lu\n", GetLastError());
        m_bRunning = 0;
        return 0;
    }
    return 1;
}

void CQxStatChannel::EndStatusThread(int wait) {
    m_bRunning = 0;
    if (wait == 1) JoinThread();
}

void CQxStatChannel::JoinThread() {
    if (!m_hThread) return;
    JoinCancellingReceive(m_hThread.get());
    m_hThread.reset();
}

DWORD WINAPI CQxStatChannel::ThreadProc(LPVOID param) {
    auto* self = static_cast<CQxStatChannel*>(param);
    self->QxStatusThreadMain();
    // A body that ends by itself leaves the object ready for the next start.
    self->m_bRunning = 0;
    return 0;
}

bool CQxStatChannel::SleepWhileRunning(int steps) const {
    // The flag is tested before each step, so a stop is noticed after about one step at the
    // latest, not after the whole time.
    for (int i = 0; i < steps; ++i) {
        if (!IsRunning()) return false;
        Sleep(kSleepStepMs);
    }
    return IsRunning();
}

uint32_t CQxStatChannel::EnumChannel(int index) {
    constexpr int kCount = static_cast<int>(sizeof(kOwnStatusChannels) / sizeof(uint32_t));
    return index >= 0 && index < kCount ? kOwnStatusChannels[index] : 0;
}

int CQxStatChannel::OpenStatusChannel() {
    TraceScope trace(L"CQxStatChannel::OpenStatusChannel");
    uint32_t selected = 0;
    for (int index = 0;; ++index) {
        const uint32_t channel = EnumChannel(index);
        if (channel == 0) break;
        // 1 takes the channel, a negative result ends the search and 0 moves on to the next
        // number. Index 3 yields 0, which ends this class's list.
        const int result = SelectChannel(channel, kModeMaskStatus);
        if (result == 1) {
            selected = channel;
            break;
        }
        if (result < 0) break;
    }
    trace.Write(L"SelChannelNo. = %#x\n", selected);
    if (selected == 0) return -1;
    return OpenChannel() > 0 ? 1 : 0;
}

int CQxStatChannel::ReadStatusReply(std::vector<BYTE>* reply, bool* second) {
    TraceScope trace(L"CQxStatChannel::ReadStatusReply");
    *second = false;
    int size = 0;
    int result = QXGetStatus(ChannelHandle(), nullptr, &size);
    trace.Write(L"QXGetStatus(1st) : %d\n", result);
    if (result == 0 || (result < 0 && result != kQxSizeNeeded)) return result;
    if (size <= 0) return 0;
    std::vector<BYTE> buffer;
    const SizedRead read = ReadSized(
        size, [&](uint8_t* data, int* got) { return QXGetStatus(ChannelHandle(), data, got); },
        &buffer);
    if (!read.allocated) return kStatusNoMemory;
    *second = true;
    result = read.result;
    trace.Write(L"QXGetStatus(2nd) : %d\n", result);
    if (result <= 0) return result;
    *reply = std::move(buffer);
    return result;
}

int CQxStatChannel::GetPrinterStatus() {
    TraceScope trace(L"CQxStatChannel::GetPrinterStatus");
    trace.Write(L"Enter CQxStatChannel::GetPrinterStatus\n");
    if (!IsChannelOpen()) return -1;
    std::vector<BYTE> reply;
    bool second = false;
    const int result = ReadStatusReply(&reply, &second);
    if (result == kStatusNoMemory) return -2;
    if (result <= 0) return result;
    // Replaced only on success, so after a failed read Reply() still gives the previous bytes.
    m_Reply = std::move(reply);
    trace.Write(L"Exit CQxStatChannel::GetPrinterStatus\n");
    return 1;
}

void CQxStatChannel::QxStatusThreadMain() {
    TraceScope trace(L"CQxStatChannel::QxStatusThreadMain");
    Sleep(kStartDelayMs);
    if (!IsRunning()) return;
    if (!IsChannelOpen()) {
        const int opened = OpenStatusChannel();
        if (opened <= 0) {
            Notify(WM_RESULT_QXSTCHANNEL, opened);
            return;
        }
    }
    if (!IsRunning()) return;
    const int result = GetPrinterStatus();
    // A stop during the read suppresses the notice, although a reply that arrived is already
    // stored.
    if (!IsRunning()) return;
    Notify(WM_RESULT_QXSTATUS, result);
    trace.Write(L"CQxStatChannel::Status loop end\n");
}
