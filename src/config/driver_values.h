// Values of the current printer's driver data ("Software\KORVA\VRO3\Driver\" + driver name),
// as the communication side and the windows need them. Missing values read as empty or 0.
#pragma once

#include <string>

// Looked up for the printer name when one is given, else for the driver name.
std::wstring DriverDataString(const std::wstring& printerName, const std::wstring& driverName,
                              const wchar_t* valueName);
int DriverDataInt(const std::wstring& printerName, const std::wstring& driverName,
                  const wchar_t* valueName);
