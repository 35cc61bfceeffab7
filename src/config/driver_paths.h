// Paths of a printer's driver installation, from the private registry of its driver key.
#pragma once

#include <string>

// The model data file: the driver key's "Profile" when that file exists, else the value named
// by the model ID under the profile key. Looked up for the printer name when one is given,
// else for the driver name. Empty when nothing is found.
std::wstring FindProfilePath(const std::wstring& printerName, const std::wstring& driverName,
                             const std::wstring& modelID);

// The driver's "InstallPath" with exactly one trailing backslash, when that folder exists;
// empty otherwise.
std::wstring GetInstallPath(const std::wstring& printerName, const std::wstring& driverName);

// A module named in the model data file: install path + name, or "." + name when the install
// path is unknown.
std::wstring ModulePathInInstallDir(const std::wstring& installPath, const std::wstring& name);

bool PathIsExistingFile(const std::wstring& path);
