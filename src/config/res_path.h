// Finding the printer's resource module: through the driver's user-interface resource
// interface module first, then through the language sections of the model data file.
#pragma once

#include <cstdint>
#include <string>

// 1 with the module's full path in *path, 0 when none was found.
int GetResPath(std::wstring* path, const std::wstring& driverName, const std::wstring& modelID,
               const std::wstring& printerName);

// Results of the "ResDll" look-up besides a file name.
constexpr int kResDllNotFound = -1;
constexpr int kResDllEmpty = -2;

// The resource module's file name for the language (the user's when langId is 0), accepted
// when the file exists next to the data file. Returns 0, or kResDllNotFound / kResDllEmpty.
int LookupResDll(const std::wstring& datFile, uint16_t langId, std::wstring* fileName);

// The chosen language section's value of key (per-language texts and help files).
std::wstring ReadLanguageString(const std::wstring& datFile, const wchar_t* key);
