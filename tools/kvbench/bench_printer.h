// The benchmark's printer, installed from the sample package on the simulated port.
#pragma once

#include <windows.h>

// Shares the printer's name, port and model and the signatures of the library's exports, so that
// each benchmark can look the exports up by name at run time and start them on the same printer.
extern const wchar_t kBenchPrinter[];
extern const wchar_t kBenchPort[];
extern const wchar_t kBenchModel[];

typedef int (*PFN_PrMonitoringStart)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR,
                                     const BYTE*);
typedef int (*PFN_PrGetChannel)(DWORD*);
typedef int (*PFN_PrCheckModelID)();
typedef int (*PFN_PrGetTimerValue)(DWORD, int*);
typedef int (*PFN_PrGetStatus)(int, int*, int*, int*, int*, int*);
typedef int (*PFN_PrMonitoringEnd)();
typedef int (*PFN_PrStartView)(int, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR,
                               const BYTE*, DWORD);
