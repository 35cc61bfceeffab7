/*
 * Starts a launcher program for a printer's tray icon when the registry settings call for it. The
 * start runs in steps that each can end it: check the settings, find the program, write the
 * parameters to a temporary file, then create the process with that file's path on its command
 * line. The parameter file comes last before the start, so the earlier exits leave nothing to
 * delete.
 */
#include "window/detail_entry_icon.h"

#include <windows.h>

#include <cwchar>

#include "config/private_registry.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The tray icon is enabled for the printer and nothing starts it at log-on.
bool EntryIconWanted(const EntryIconStart& in) {
    CRegKey target;
    if (in.strTargetKey.empty() ||
        !target.Open(HKEY_CURRENT_USER, in.strTargetKey, false, KEY_READ) ||
        target.ReadDword(regnames::kTrayIconEnable, 0) == 0) {
        return false;
    }
    // A Run key that cannot be opened counts as no log-on entry, so the icon is still wanted. The
    // entry is looked up by printer name, or by port name when that is empty.
    CRegKey run;
    if (!run.Open(HKEY_CURRENT_USER, regnames::kRunKey, false, KEY_READ)) return true;
    const std::wstring& name = in.strPrinterName.empty() ? in.strPortName : in.strPrinterName;
    return run.ReadSz(name.c_str()).empty();
}

std::wstring FindLauncher(const EntryIconStart& in) {
    // The configured path wins only if it names an existing file; otherwise the default file name
    // under the install path is tried, and an empty result means no launcher.
    const std::wstring configured =
        GetPrivateRegString(in.strPrinterName, in.strDriverName,
                            regnames::kDriverKeyPrefix + in.strDriverName, regnames::kVRun);
    if (!configured.empty() && FileExists(configured)) return configured;
    if (in.strInstallPath.empty()) return {};
    std::wstring path = in.strInstallPath;
    if (path.back() != L'\\') path += L'\\';
    path += regnames::kVRunDefaultFile;
    return FileExists(path) ? path : std::wstring();
}

}  // namespace

std::wstring EntryIconParamText(const std::wstring& printerName) {
    // The number is the name's length in wchar_t units: a printer called ABC gives /TD, a line
    // feed, then /P3 "ABC".
    return L"/TD\n/P" + std::to_wstring(printerName.size()) + L" \"" + printerName + L"\"";
}

std::wstring WriteTempParamFile(const std::wstring& text) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return {};
    if (GetTempFileNameW(folder, L"K_V", 0, path) == 0) return {};
    // Counts the terminating null too, so a text of 10 characters is written as 22 bytes.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    bool written = false;
    {
        // The inner block closes the handle before the delete below, which would fail while the
        // file is open without delete sharing.
        UniqueFile file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr));
        DWORD done = 0;
        written =
            file && WriteFile(file.get(), text.c_str(), bytes, &done, nullptr) && done == bytes;
    }
    if (!written) {
        DeleteFileW(path);
        return {};
    }
    return path;
}

bool StartEntryIconLauncher(const EntryIconStart& in, TraceScope& trace) {
    if (!EntryIconWanted(in)) return false;
    const std::wstring launcher = FindLauncher(in);
    if (launcher.empty() || in.bDialogRunning) return false;
    const std::wstring paramFile = WriteTempParamFile(EntryIconParamText(in.strPrinterName));
    if (paramFile.empty()) return false;

    // The program is named separately and quoted, so that blanks in its path cannot make
    // another program start.
    std::wstring commandLine = L"\"" + launcher + L"\" /FU \"" + paramFile + L"\"";
    trace.Write(L"Entry icon param : %ls\n", commandLine.c_str());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may modify the command line, so it gets the string's own writable buffer.
    if (!CreateProcessW(launcher.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        // Only a failed start removes the file here; after a successful one it must stay for the
        // new process to read.
        DeleteFileW(paramFile.c_str());
        trace.Write(L"Kick Error Entry icon dialog\n");
        return false;
    }
    UniqueHandle process(pi.hProcess), thread(pi.hThread);
    return true;
}
