// The private registry: installation values read from the driver's setup data file instead of
// the registry. Each look-up reads and parses the file anew; nothing is cached.
#pragma once

#include <windows.h>

#include <string>

// Looks up by the printer's driver when printerName is not empty, else by the installed driver
// named exactly driverName. keyPath is below HKEY_LOCAL_MACHINE, for example
// "Software\KORVA\VRO3\Driver\" + driver name. Empty when absent or not a string.
std::wstring GetPrivateRegString(const std::wstring& printerName, const std::wstring& driverName,
                                 const std::wstring& keyPath, const std::wstring& valueName);

inline constexpr DWORD kPrivateRegMissing = static_cast<DWORD>(-1);

// The integer twin: the DWORD value, or kPrivateRegMissing (-1) when absent or not a DWORD.
DWORD GetPrivateRegInt(const std::wstring& printerName, const std::wstring& driverName,
                       const std::wstring& keyPath, const std::wstring& valueName);
