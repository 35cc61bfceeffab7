// What a long-running host costs: its memory, its handles and its CPU time, read from inside
// the process itself.
#pragma once

#include <cstdint>

struct ProcessFigures {
    uint64_t qwPrivateBytes = 0;  // committed private memory
    uint64_t qwWorkingSet = 0;
    long nHandles = -1;       // -1: the system did not tell
    double dCpuSeconds = 0;   // user and kernel time of all threads
    double dWallSeconds = 0;  // a monotonic clock, for shares of a core

    static ProcessFigures Now();
};

// Handles the process holds; -1 when unknown. Under Wine the process's own handle count reads
// 0, so the system-wide handle list is filtered by process id instead.
long OwnHandleCount();
