// The sibling programs of the driver package: where they are and how they are started.
#pragma once

#include <string>

// The program named by a driver-key value (for example "K_VICN") when that file exists; with
// fallback, else the install folder + defaultFile when that file exists. Empty otherwise.
std::wstring FindPackageProgram(const std::wstring& printerName, const std::wstring& driverName,
                                const wchar_t* valueName, const wchar_t* defaultFile,
                                bool fallback);

// The tray program: "K_VICN", falling back to K_VTRAY1.EXE in the install folder.
std::wstring FindTrayProgram(const std::wstring& printerName, const std::wstring& driverName);
// The launcher: "K_VRUN", falling back to K_VLNCH1.EXE in the install folder.
std::wstring FindLauncherProgram(const std::wstring& printerName, const std::wstring& driverName);

// Starts the command line as a new process with a normal window and keeps no handle. Lines
// longer than the library's command-line limit are not started.
bool StartProgram(const std::wstring& commandLine);
