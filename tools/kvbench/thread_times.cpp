/*
 * Splits the process's CPU time by thread. ThreadTimesNow records each thread's total time and a
 * readable start address; PrintThreadShares subtracts two such maps, sorts the differences and
 * prints each as a share of the elapsed time. Threads that cannot be opened or read are left out,
 * so a map may hold fewer threads than the process has.
 */
#include "thread_times.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/win_handles.h"

namespace {

constexpr ULONG kThreadQuerySetWin32StartAddress = 9;
typedef LONG(NTAPI* PFN_NtQueryInformationThread)(HANDLE, ULONG, void*, ULONG, ULONG*);

// FILETIME counts units of 100 ns, so 10000000 of them make one second.
double Seconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
}

// Names a thread by module file and offset, which stays comparable between runs although load
// addresses change. It gives "?" when the system does not tell the address.
std::wstring StartOf(HANDLE thread) {
    static const auto query = ModuleProc<PFN_NtQueryInformationThread>(
        GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread");
    void* start = nullptr;
    if (query == nullptr ||
        query(thread, kThreadQuerySetWin32StartAddress, &start, sizeof(start), nullptr) < 0) {
        return L"?";
    }
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = L"?";
    // The flag leaves the module's reference count alone, so there is nothing to free afterwards.
    if (GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(start), &module)) {
        GetModuleFileNameW(module, path, MAX_PATH);
    }
    std::wstring name = path;
    // Keeps what follows the last separator. Without one, find_last_of gives npos, and adding 1
    // wraps to 0, which keeps the whole text.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    wchar_t offset[32];
    // A start 0x1000 bytes into ntdll.dll gives "ntdll.dll+0x1000". Outside any module the base is
    // null, so the full address follows the question mark.
    std::swprintf(offset, 32, L"+0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(start) -
                                                  reinterpret_cast<uintptr_t>(module)));
    return name + offset;
}

}  // namespace

std::map<DWORD, ThreadTime> ThreadTimesNow() {
    std::map<DWORD, ThreadTime> threads;
    // This kind of snapshot lists the threads of the whole system, which is why the loop compares
    // the owner's process id.
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return threads;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != self) continue;
        UniqueHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        // A thread may end between the snapshot and this call; it is skipped and the rest are
        // still read.
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (!GetThreadTimes(thread.get(), &created, &exited, &kernel, &user)) continue;
        threads[entry.th32ThreadID] = {Seconds(kernel) + Seconds(user), StartOf(thread.get())};
    }
    return threads;
}

void PrintThreadShares(const std::map<DWORD, ThreadTime>& before,
                       const std::map<DWORD, ThreadTime>& after, double wallSeconds,
                       const std::map<DWORD, std::wstring>& names) {
    // Holds pointers into the caller's map instead of copies; they stay valid because the map is
    // not changed here.
    std::vector<std::pair<double, const std::map<DWORD, ThreadTime>::value_type*>> used;
    for (const auto& entry : after) {
        const auto old = before.find(entry.first);
        // A thread that is missing from the first snapshot started in between, so its whole time
        // counts. One that ended before the second snapshot does not appear at all.
        const double cpu =
            entry.second.dCpuSeconds - (old != before.end() ? old->second.dCpuSeconds : 0);
        if (cpu > 0) used.emplace_back(cpu, &entry);
    }
    std::sort(used.begin(), used.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("  threads:    %zu, of which %zu used CPU time:\n", after.size(), used.size());
    for (const auto& [cpu, entry] : used) {
        // The caller's label takes precedence over the start address found by StartOf.
        const auto name = names.find(entry->first);
        std::printf("    thread %5lu  %-28ls %6.0f ms  %.4f%%\n", entry->first,
                    name != names.end() ? name->second.c_str() : entry->second.strStart.c_str(),
                    cpu * 1000.0, wallSeconds > 0 ? 100.0 * cpu / wallSeconds : 0);
    }
}
