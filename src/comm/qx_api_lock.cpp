/*
 * Guards the library across processes by the existence of a named mutex, not by waiting on it:
 * whoever creates it holds the guard until the handle is closed.
 */
#include "comm/qx_api_lock.h"

#include <mutex>

#include "config/win_handles.h"

namespace {
std::mutex g_Lock;
UniqueHandle g_hMutex;
DWORD g_dwOwner = 0;
constexpr const wchar_t* kMutexName = L"VROPIC_MUTEX_QXAPI";
}  // namespace

int LockQxApiUse(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_Lock);
    if (UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, kMutexName))) return 0;
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, kMutexName));
    // Catches another process that creates the mutex between the open and the create.
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    g_hMutex = std::move(mutex);
    g_dwOwner = threadId;
    return 1;
}

void UnlockQxApiUse(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_hMutex || threadId != g_dwOwner) return;
    ReleaseMutex(g_hMutex.get());
    g_hMutex.reset();
    g_dwOwner = 0;
}
