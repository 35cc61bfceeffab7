// CPU time per thread of this process, to tell which of a window's workers costs the most.
#pragma once

#include <windows.h>

#include <map>
#include <string>

struct ThreadTime {
    double dCpuSeconds = 0;
    std::wstring strStart;  // module+offset of the thread's start routine
};

// Every live thread of the process by id.
std::map<DWORD, ThreadTime> ThreadTimesNow();

// Prints the threads that used CPU between the two snapshots, most first; names: labels for
// threads whose start routine says little (the caller's own threads).
void PrintThreadShares(const std::map<DWORD, ThreadTime>& before,
                       const std::map<DWORD, ThreadTime>& after, double wallSeconds,
                       const std::map<DWORD, std::wstring>& names);
