/*
 * Runs a worker thread that takes queued commands one by one, sends each on the command channel
 * and queues the answer before it notifies the caller. AddRequest does the SNMP wrapping when a
 * command is queued, so the thread sends the bytes as they stand. Stopping clears the running
 * flag, which the thread tests between its steps; a new start first joins the thread left from the
 * last one.
 */
#include "comm/qx_cmd_chnl.h"

#include <algorithm>

#include "comm/printer_commands.h"
#include "comm/snmp_ber_parser.h"
#include "comm/qx_messages.h"
#include "config/trace_scope.h"

namespace {
constexpr DWORD kStartDelayMs = 500;
constexpr DWORD kWindowIntervalMs = 1000;
constexpr DWORD kCallbackIntervalMs = 500;
}  // namespace

CQxCmdChnl::CQxCmdChnl(int nameType, const wchar_t* name, uint32_t channel)
    : CQxApiEx2(nameType, name, channel, kModeMaskCommand) {}

CQxCmdChnl::~CQxCmdChnl() {
    // The thread uses this object and its channel, so it must end before the members and the
    // base's handle go.
    EndBlockingThread(1);
}

int CQxCmdChnl::StartBlockingThread(HWND hWnd, const uint32_t* channels, int listBytes) {
    if (IsRunning()) return 0;
    JoinThread();
    // listBytes counts bytes, not entries: 12 bytes holding 4, 0x10000005, 0 give two channels, as
    // a zero ends the list early.
    const int count =
        channels != nullptr && listBytes > 0 ? listBytes / static_cast<int>(sizeof(uint32_t)) : 0;
    try {
        for (int i = 0; i < count && channels[i] != 0; ++i) m_Channels.push_back(channels[i]);
    } catch (...) {
        return 0;
    }
    return Start(hWnd, nullptr, nullptr, kWindowIntervalMs);
}

int CQxCmdChnl::StartBlockingThread(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue) {
    if (IsRunning()) return 0;
    JoinThread();
    return Start(hWnd, pfnCallback, pUserValue, kCallbackIntervalMs);
}

int CQxCmdChnl::Start(HWND hWnd, QxNoticeCallback pfnCallback, void* pUserValue, DWORD intervalMs) {
    TraceScope trace(L"CQxCmdChnl::StartBlockingThread");
    m_Notice = QxNoticeTarget{hWnd, pfnCallback, pUserValue};
    m_dwInterval = intervalMs;
    // Set before the thread exists, since its loop ends once the flag is down; a failed start
    // takes it back so that a later one is not refused.
    m_bRunning = 1;
    m_hThread.reset(CreateThread(nullptr, 0, &CQxCmdChnl::ThreadProc, this, 0, nullptr));
    if (!m_hThread) {
        trace.Write(L"CreateThread failed : %lu\n", GetLastError());
        m_bRunning = 0;
    }
    return m_bRunning.load();
}

void CQxCmdChnl::EndBlockingThread(int wait) {
    TraceScope trace(L"CQxCmdChnl::EndBlockingThread");
    m_bRunning = 0;
    // Only with wait 1 has the thread surely gone before the queues are emptied; otherwise the
    // next start or the destructor joins it.
    if (wait == 1) JoinThread();
    m_Requests.Clear();
    m_Replies.Clear();
}

void CQxCmdChnl::JoinThread() {
    if (!m_hThread) return;
    JoinCancellingReceive(m_hThread.get());
    m_hThread.reset();
}

bool CQxCmdChnl::AddRequest(const uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0) return false;
    QxQueueEntry entry;
    try {
        if (UsesSnmp()) {
            uint8_t packet[kSnmpPacketMax] = {};
            const int size = MakeSnmpPacket(bytes, length, packet);
            if (size <= 0) return false;
            entry.Request.assign(packet, packet + size);
        } else {
            entry.Request.assign(bytes, bytes + length);
        }
    } catch (...) {
        return false;
    }
    return m_Requests.Push(entry);
}

bool CQxCmdChnl::AddResetRequest() {
    return AddRequest(kResetCommand, sizeof(kResetCommand));
}

bool CQxCmdChnl::AddCsicRequest(int index) {
    if (index < 0 || index >= kChipRequestEntries) return false;
    uint8_t command[sizeof(kChipRequestHead) + 1] = {};
    std::copy(std::begin(kChipRequestHead), std::end(kChipRequestHead), command);
    // Index 5 takes slot 2 and queues 'i', 'i', 2, 0, 1, 2; index 1 gives the same bytes, as the
    // table repeats slots 1 to 4.
    command[sizeof(kChipRequestHead)] = kChipRequestSlots[index];
    return AddRequest(command, sizeof(command));
}

DWORD WINAPI CQxCmdChnl::ThreadProc(LPVOID param) {
    static_cast<CQxCmdChnl*>(param)->QxBlockingThreadMain();
    return 0;
}

bool CQxCmdChnl::OpenFromList() {
    TraceScope trace(L"CQxCmdChnl::OpenFromList");
    for (uint32_t channel : m_Channels) {
        if (SelectChannel(channel, kModeMaskCommand) == 1 && OpenChannel() > 0) {
            // The device ID decides here whether AddRequest wraps later commands into SNMP.
            if (channel == kPrintServerChannel) CheckPrintServer();
            return true;
        }
    }
    trace.Write(L"Channel select error\n");
    return false;
}

void CQxCmdChnl::QxBlockingThreadMain() {
    TraceScope trace(L"CQxCmdChnl::QxBlockingThreadMain");
    Sleep(kStartDelayMs);
    for (; IsRunning(); Sleep(m_dwInterval)) {
        if (!IsChannelOpen()) {
            if (m_Channels.empty()) {
                trace.Write(L"Channel selected table NULL\n");
                continue;
            }
            if (!OpenFromList()) {
                // The loop's own Sleep follows too, so a failed open is retried after twice the
                // interval, 2000 ms for the window form.
                Sleep(m_dwInterval);
                continue;
            }
        }
        QxQueueEntry request;
        // Only copied: the request stays at the front until its answer is queued and announced.
        if (!m_Requests.CopyFront(&request)) continue;
        trace.Write(L"send request is found !!\n");
        if (!IsRunning()) break;
        if (TraceScope::Enabled()) {
            const std::vector<uint8_t> masked =
                MaskSnmpCommunity(request.Request.data(), request.Request.size());
            trace.Dump(masked.data(), static_cast<std::ptrdiff_t>(masked.size()),
                       L"send command data:");
        }
        std::vector<uint8_t> reply;
        const int result =
            CommonQXSend(request.Request.data(), static_cast<int>(request.Request.size()), &reply);
        QxQueueEntry answer;
        answer.Request = std::move(request.Request);
        if (result > 0) answer.Reply = std::move(reply);
        answer.nResult = result;
        // Queued before the notice, so the receiver finds the answer when the notice arrives.
        m_Replies.Push(answer);
        if (!IsRunning()) break;
        const int handle = ChannelHandle() > 0 ? ChannelHandle() : 0;
        m_Notice.Notify(WM_QXSENDREV, static_cast<WPARAM>(handle), static_cast<LPARAM>(result));
        m_Requests.PopFront();
    }
    trace.Write(L"Exit CQxCmdChnl::QxBlockingThreadMain\n");
}
