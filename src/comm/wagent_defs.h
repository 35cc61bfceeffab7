// Entry points of the status agent control library, as its callers bind them by name. Every
// call takes the printer name in the system code page and returns 0 on success, a negative
// value on failure.
#pragma once

// States that CheckWAgent reports: -1 not installed, 0 installed and stopped, 1 running;
// 2 is also a running state that allows monitoring.
extern "C" {
typedef int (*PFN_InstallWAgent)(const char* printerName);
typedef int (*PFN_StartWAgent)(const char* printerName, int start);  // start 1, stop 0
typedef int (*PFN_CheckWAgent)(const char* printerName, int* state);
typedef int (*PFN_UninstallWAgent)(const char* printerName);
}
