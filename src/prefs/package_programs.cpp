/*
 * Locates the driver package's sibling programs and starts them. A path named in the driver's
 * registry settings wins over the default file in the install folder, and either is returned only
 * if the file exists, so callers need to check just for an empty string.
 */
#include "prefs/package_programs.h"

#include <windows.h>

#include <vector>

#include "config/driver_paths.h"
#include "config/private_registry.h"
#include "config/registry_names.h"
#include "config/win_handles.h"
#include "prefs/startup_text.h"

std::wstring FindPackageProgram(const std::wstring& printerName, const std::wstring& driverName,
                                const wchar_t* valueName, const wchar_t* defaultFile,
                                bool fallback) {
    const std::wstring named = GetPrivateRegString(
        printerName, driverName, regnames::kDriverKeyPrefix + driverName, valueName);
    if (PathIsExistingFile(named)) return named;
    if (!fallback) return {};
    const std::wstring installPath = GetInstallPath(printerName, driverName);
    if (installPath.empty()) return {};
    // The two parts are joined without a separator, so the install path has to end with a
    // backslash.
    const std::wstring path = installPath + defaultFile;
    return PathIsExistingFile(path) ? path : std::wstring();
}

std::wstring FindTrayProgram(const std::wstring& printerName, const std::wstring& driverName) {
    return FindPackageProgram(printerName, driverName, regnames::kVIcn, regnames::kVIcnDefaultFile,
                              true);
}

std::wstring FindLauncherProgram(const std::wstring& printerName, const std::wstring& driverName) {
    return FindPackageProgram(printerName, driverName, regnames::kVRun, regnames::kVRunDefaultFile,
                              true);
}

bool StartProgram(const std::wstring& commandLine) {
    if (commandLine.empty() || commandLine.size() > kMaxCommandLineChars) return false;
    // CreateProcessW may write into its command line, so it gets a modifiable, zero-terminated
    // copy instead of the caller's constant string.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    // The wrappers close both handles on return; the new process keeps running without them.
    UniqueHandle thread(process.hThread);
    UniqueHandle proc(process.hProcess);
    return true;
}
