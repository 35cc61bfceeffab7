// The library-use guard held by the calling thread for one query, released on every exit.
#pragma once

#include <windows.h>

#include "comm/qx_api_lock.h"

class ScopedQxApiUse {
  public:
    ScopedQxApiUse() : m_dwThread(GetCurrentThreadId()), m_bHeld(LockQxApiUse(m_dwThread) == 1) {}
    ~ScopedQxApiUse() {
        if (m_bHeld) UnlockQxApiUse(m_dwThread);
    }
    ScopedQxApiUse(const ScopedQxApiUse&) = delete;
    ScopedQxApiUse& operator=(const ScopedQxApiUse&) = delete;

    // False when another caller, in any process, holds the guard.
    bool Held() const { return m_bHeld; }
    DWORD Thread() const { return m_dwThread; }

  private:
    DWORD m_dwThread;
    bool m_bHeld;
};
