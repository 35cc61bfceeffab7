// Makes the calling thread per-monitor DPI aware (version 2 where the system has it) for the
// scope's life, and gives the thread back the awareness it had. The library's windows live in
// host processes it does not own, so it never touches the process-wide setting.
#pragma once

#include <windows.h>

class CThreadDpiScope {
  public:
    CThreadDpiScope();
    ~CThreadDpiScope();
    CThreadDpiScope(const CThreadDpiScope&) = delete;
    CThreadDpiScope& operator=(const CThreadDpiScope&) = delete;

    // False where the system has no thread-level awareness or refused both contexts.
    bool IsActive() const { return m_hPrevious != nullptr; }

    // The thread's awareness context now, or null where the system has none.
    static HANDLE CurrentContext();

  private:
    HANDLE m_hPrevious = nullptr;
};
