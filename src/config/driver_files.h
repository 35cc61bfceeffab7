// Finds a printer driver's files through the spooler: its data file and its directory.
#pragma once

#include <string>

struct DriverFiles {
    std::wstring strDriverName;
    std::wstring strDataFile;   // full path
    std::wstring strDriverDir;  // directory of the driver file, no trailing backslash
};

inline constexpr wchar_t kDriverInfoSection[] = L"User Mode Printer Driver Information";
inline constexpr wchar_t kSetupDataFileKey[] = L"SADatI";
inline constexpr wchar_t kInstallDataModuleKey[] = L"KVHRDAT0164";
inline constexpr wchar_t kInstallDataModuleDefault[] = L"K_HRDAT1.DLL";
inline constexpr wchar_t kLmwModuleKey[] = L"LMWModuleI";
inline constexpr wchar_t kProgressMeterKey[] = L"ProgressMeterI";
inline constexpr wchar_t kModelNameKey[] = L"ModelNameI";
inline constexpr wchar_t kGoKorvaModuleKey[] = L"GoKorvaModuleI";
inline constexpr wchar_t kGoKorvaModule32Key[] = L"GoKorvaModuleI32";

// By the printer's driver; false when the spooler does not know the printer.
bool FindDriverFilesByPrinter(const std::wstring& printerName, DriverFiles* files);
// By the first installed driver of that name; false when there is none.
bool FindDriverFilesByDriver(const std::wstring& driverName, bool ignoreCase, DriverFiles* files);
// The printer's driver name from the spooler; empty when unknown.
std::wstring GetPrinterDriverName(const std::wstring& printerName);

inline constexpr unsigned kMaxDriverInfoChars = 63;

// A key of the data file's "User Mode Printer Driver Information" section; empty when missing
// or longer than the 63 characters the format allows.
std::wstring ReadDriverInfoValue(const DriverFiles& files, const wchar_t* key);
// Driver directory + "\" + "SADatI"; empty when the data file names none.
std::wstring SetupDataFilePath(const DriverFiles& files);
