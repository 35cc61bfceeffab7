/*
 * Takes one snapshot of this process's memory, handles, CPU time and clock; callers subtract two
 * snapshots to get a cost. The handle count comes from the system-wide list, fetched through ntdll
 * into a buffer that grows until the list fits. A read that fails leaves its field at the default,
 * so one missing figure does not spoil the others.
 */
#include "process_figures.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "config/win_handles.h"

namespace {

constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

// The system fills these records directly, so the order and size of the fields must stay as they
// are, including those not read here.
struct HandleEntryEx {
    void* Object;
    ULONG_PTR UniqueProcessId;
    ULONG_PTR HandleValue;
    ULONG GrantedAccess;
    USHORT CreatorBackTraceIndex;
    USHORT ObjectTypeIndex;
    ULONG HandleAttributes;
    ULONG Reserved;
};

struct HandleInformationEx {
    ULONG_PTR NumberOfHandles;
    ULONG_PTR Reserved;
    // The first of NumberOfHandles records that follow each other in the buffer; the array size of
    // 1 only marks where they start.
    HandleEntryEx Handles[1];
};

typedef LONG(NTAPI* PFN_NtQuerySystemInformation)(ULONG, void*, ULONG, ULONG*);

// FILETIME counts units of 100 ns in two halves; 156250 units are 0.015625 s.
double Seconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
}

}  // namespace

long OwnHandleCount() {
    static const auto query = ModuleProc<PFN_NtQuerySystemInformation>(
        GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation");
    if (query == nullptr) return -1;
    // Built of pointer-sized elements so that the records are aligned; it starts at 128 KB in a
    // 64-bit process.
    std::vector<ULONG_PTR> buffer(1 << 14);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const ULONG bytes = static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR));
        const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), bytes, &needed);
        // Tested before the general failure check, because this code is negative as well and would
        // end the attempts.
        if (status == kStatusInfoLengthMismatch) {
            // Other processes open handles meanwhile: leave room beyond what was asked for.
            const size_t want = (std::max<size_t>(needed, bytes) * 3 / 2) / sizeof(ULONG_PTR) + 1;
            // Taking the larger of the two sizes makes the buffer grow even if the system names no
            // size. In a 64-bit process a need of 200000 bytes gives 37501 elements.
            buffer.assign(want, 0);
            continue;
        }
        if (status < 0) return -1;
        const auto* info = reinterpret_cast<const HandleInformationEx*>(buffer.data());
        const size_t room =
            (bytes - offsetof(HandleInformationEx, Handles)) / sizeof(HandleEntryEx);
        // Never reads past the buffer, whatever count the system reports.
        const size_t count = std::min<size_t>(info->NumberOfHandles, room);
        const ULONG_PTR self = GetCurrentProcessId();
        long own = 0;
        for (size_t i = 0; i < count; ++i) {
            if (info->Handles[i].UniqueProcessId == self) ++own;
        }
        return own;
    }
    return -1;
}

ProcessFigures ProcessFigures::Now() {
    ProcessFigures f;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        // Wine leaves PrivateUsage at 0; the commit charge it reports is the same figure.
        f.qwPrivateBytes = memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
        f.qwWorkingSet = memory.WorkingSetSize;
    }
    // The handle list is walked before the CPU time is read, so this work counts in the interval
    // that the snapshot ends, not in the one it starts.
    f.nHandles = OwnHandleCount();
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        f.dCpuSeconds = Seconds(kernel) + Seconds(user);
    }
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    f.dWallSeconds =
        static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
    return f;
}
