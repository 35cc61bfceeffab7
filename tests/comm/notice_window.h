// A message-only window that receives the workers' posted results, pumped with bounded waits.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

class NoticeWindow {
  public:
    NoticeWindow();
    ~NoticeWindow();
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    HWND hwnd() const { return m_hWnd; }
    // Pumps until a message with this number arrives (true, copied to *out) or the time runs
    // out. Every message received on the way is kept in Seen().
    bool WaitFor(UINT message, MSG* out, DWORD timeoutMs);
    // Pumps for the whole time; the messages seen meanwhile.
    std::vector<MSG> Collect(DWORD timeoutMs);
    const std::vector<MSG>& Seen() const { return m_Seen; }

  private:
    HWND m_hWnd = nullptr;
    std::vector<MSG> m_Seen;
};

// Polls the condition every 20 ms until it holds or the time runs out.
template <typename F>
bool WaitUntil(F condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(20);
    }
    return true;
}

// Runs a call on a thread of its own, so that a call that never returns fails the test rather
// than hanging it. Ended() tells whether it returned within the time; Join() waits for good.
class BoundedCall {
  public:
    explicit BoundedCall(std::function<void()> call);
    ~BoundedCall();
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    bool Ended(DWORD timeoutMs) const;
    void Join() const;

  private:
    static DWORD WINAPI Run(LPVOID param);

    std::function<void()> m_Call;
    HANDLE m_hThread = nullptr;
};
