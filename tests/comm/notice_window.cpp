#include "notice_window.h"

NoticeWindow::NoticeWindow() {
    m_hWnd = CreateWindowExW(0, L"STATIC", L"notice", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

NoticeWindow::~NoticeWindow() {
    if (m_hWnd) DestroyWindow(m_hWnd);
}

bool NoticeWindow::WaitFor(UINT message, MSG* out, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
            m_Seen.push_back(msg);
            if (msg.message == message) {
                if (out) *out = msg;
                return true;
            }
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // Sleeps until a posted message or the deadline. The check above ensures that the
        // difference can't wrap below zero.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_POSTMESSAGE);
    }
}

std::vector<MSG> NoticeWindow::Collect(DWORD timeoutMs) {
    const size_t first = m_Seen.size();
    WaitFor(0xFFFF, nullptr, timeoutMs);  // no message has this number
    return std::vector<MSG>(m_Seen.begin() + static_cast<std::ptrdiff_t>(first), m_Seen.end());
}

BoundedCall::BoundedCall(std::function<void()> call) : m_Call(std::move(call)) {
    m_hThread = CreateThread(nullptr, 0, &BoundedCall::Run, this, 0, nullptr);
}

BoundedCall::~BoundedCall() {
    if (m_hThread == nullptr) return;
    Join();
    CloseHandle(m_hThread);
}

bool BoundedCall::Ended(DWORD timeoutMs) const {
    return m_hThread != nullptr && WaitForSingleObject(m_hThread, timeoutMs) == WAIT_OBJECT_0;
}

void BoundedCall::Join() const {
    if (m_hThread != nullptr) WaitForSingleObject(m_hThread, INFINITE);
}

DWORD WINAPI BoundedCall::Run(LPVOID param) {
    static_cast<BoundedCall*>(param)->m_Call();
    return 0;
}
