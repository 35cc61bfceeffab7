// The idle cost of an open status window: PrStartView on the benchmark's printer (ready) on a
// thread of its own, then the process's CPU time over a measured interval.
#pragma once

#include <string>

// Prints the share of one core; false when the window did not open or did not close.
bool MeasureIdleView(const std::wstring& dllPath, int seconds);
