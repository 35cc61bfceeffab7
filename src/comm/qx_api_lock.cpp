#include "comm/qx_api_lock.h"

#include <mutex>

namespace {
std::mutex g_Lock;
HANDLE g_hMutex = nullptr;
DWORD g_dwOwner = 0;
constexpr const wchar_t* kMutexName = L"VROPIC_MUTEX_QXAPI";
}  // namespace

int LockQxApiUse(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_Lock);
    HANDLE existing = OpenMutexW(SYNCHRONIZE, FALSE, kMutexName);
    if (existing != nullptr) {
        CloseHandle(existing);
        return 0;
    }
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kMutexName);
    if (mutex == nullptr) return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return 0;
    }
    g_hMutex = mutex;
    g_dwOwner = threadId;
    return 1;
}

void UnlockQxApiUse(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_Lock);
    if (g_hMutex == nullptr || threadId != g_dwOwner) return;
    ReleaseMutex(g_hMutex);
    CloseHandle(g_hMutex);
    g_hMutex = nullptr;
    g_dwOwner = 0;
}
