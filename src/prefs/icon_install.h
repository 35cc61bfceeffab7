// The installer's path: walk the installed printers of a driver, give each matching printer its
// monitoring entry and Run value, and start the tray program for it.
#pragma once

#include <windows.h>

#include <string>

// Seeds a new monitoring entry's defaults (printer, driver, port, model, model data file);
// the export layer passes its own seeding export.
using SeedDefaultsFn = int (*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);

// 1 after walking the printers; 0 for a missing model identifier or when a matching printer
// has no tray setting.
int StartCallingIcon(const std::wstring& printerOption, const std::wstring& driverName,
                     const std::wstring& modelID, SeedDefaultsFn seed);

// Modes of IsMyTargetPrinter.
inline constexpr int kTargetOfCallingProgram = 0;  // "DepExe" names this process's program
inline constexpr int kTargetOfDriverFamily = 1;    // the printer's driver is one of ours

bool IsMyTargetPrinter(const std::wstring& printerName, int mode);
// True when the printer's monitoring entry has a "TrayIconEnable" value.
bool GetTrayIconInfo(const std::wstring& printerName, int* trayEnabled);
// Clears stale entries, finds or makes the printer's entry and seeds it. 1 when the entry
// exists afterwards.
int CreateDefaultRegistry(const std::wstring& printer, const std::wstring& driver,
                          const std::wstring& model, const std::wstring& port, SeedDefaultsFn seed);
// The printer's entry under the local targets: the one named by the printer, else the first
// free number. 0 with the key path, or -1.
int CreateMonitoringReg(const std::wstring& printerName, std::wstring* keyPath);
std::wstring GetModelID(const std::wstring& driverName, const std::wstring& printerName);
// The spooler's name of a printer (also when given with a server prefix); empty when unknown.
std::wstring GetRealFriendlyName(const std::wstring& name);
