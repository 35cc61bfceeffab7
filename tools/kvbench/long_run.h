// Long-run figures of the monitoring host (kvmonitor's per-poll work in this process) and the
// idle cost of an open status window: memory, handles and shares of one core.
#pragma once

#include <string>

struct LongRunOptions {
    int nPolls = 10000;     // polls between the two snapshots
    int nPeriodPolls = 6;   // polls at the host's normal period for its CPU share
    int nIdleSeconds = 60;  // measured interval of the open status window
};

// Prints the figures; 0 when every part ran, 1 otherwise. dllPath: the installed library.
int RunLongRun(const std::wstring& dllPath, const LongRunOptions& options);
