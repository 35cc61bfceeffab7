// Stand-in of the driver's progress-meter interface module. The script and the log are named
// by the environment variables KV_PM_SCRIPT and KV_PM_LOG of the loading process.
#include <windows.h>

#include <memory>
#include <string>

#include "pm_host.h"

namespace {

// The first KVMA_Open that can load the script fills this, and later calls share it. While it is
// null the other functions return FALSE or 0, or do nothing.
std::unique_ptr<PmSimulator> g_sim;

std::wstring EnvValue(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD len = GetEnvironmentVariableW(name, value, MAX_PATH);
    // When the buffer is too small, the call returns the size it needs, which is MAX_PATH or more,
    // so a value that is too long counts as unset.
    return len > 0 && len < MAX_PATH ? std::wstring(value, len) : std::wstring();
}

// Handles are the simulator's 32-bit numbers carried in a pointer-sized HANDLE, so cutting them
// back here loses nothing.
uint32_t ToId(HANDLE h) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
}

}  // namespace

extern "C" {

HANDLE WINAPI KVMA_Open(LPCWSTR printer, LPCWSTR port, DWORD level, DWORD* jobId) {
    try {
        // A failed load leaves g_sim null, so the next open tries the script again.
        if (!g_sim) g_sim = LoadPmSimulator(EnvValue(L"KV_PM_SCRIPT"), EnvValue(L"KV_PM_LOG"));
        if (!g_sim || !jobId) return nullptr;
        uint32_t job = *jobId;
        uint32_t h = g_sim->Open(Narrow(printer), Narrow(port), level, &job);
        *jobId = job;
        return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h));
    } catch (...) {
        // Exceptions must not cross the C interface, so a failure such as lack of memory becomes a
        // null handle.
        return nullptr;
    }
}

BOOL WINAPI KVMA_Close(HANDLE h) {
    return g_sim && g_sim->Close(ToId(h));
}

BOOL WINAPI KVMA_Test(HANDLE h) {
    return g_sim && g_sim->Test(ToId(h));
}

DWORD WINAPI KVMA_GetCurrentJob(HANDLE h) {
    return g_sim ? g_sim->GetCurrentJob(ToId(h)) : 0;
}

BOOL WINAPI KVMA_TestJob(HANDLE h, DWORD job) {
    return g_sim && g_sim->TestJob(ToId(h), job);
}

BOOL WINAPI KVMA_SetJobInfo(HANDLE h, DWORD job, DWORD kind, LPCVOID data) {
    try {
        // The interface carries no length; -1 makes the simulator read four bytes, so non-null
        // data must point to at least that many.
        return g_sim && g_sim->SetJobInfo(ToId(h), job, kind, data, -1);
    } catch (...) {
        return FALSE;
    }
}

BOOL WINAPI KVMA_GetJobInfo(HANDLE h, DWORD job, DWORD kind, LPVOID buffer, DWORD* size) {
    if (!g_sim || !size) return FALSE;
    uint32_t bytes = *size;
    BOOL ok = g_sim->GetJobInfo(ToId(h), job, kind, buffer, &bytes);
    *size = bytes;
    return ok;
}

void WINAPI KVMA_StartProgress(HANDLE h, DWORD job) {
    if (g_sim) g_sim->StartProgress(ToId(h), job);
}

void WINAPI KVMA_EndProgress(HANDLE h, DWORD job) {
    if (g_sim) g_sim->EndProgress(ToId(h), job);
}

}  // extern "C"
