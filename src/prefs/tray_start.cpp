/*
 * Starts the tray program and keeps its per-user Run value, handing over the options in a command
 * file. Two routes exist side by side: StartTrayIconExe and the RegStartupEntry with a reg
 * argument use FindTrayProgram and CCommandFile, while ExecuteIcon and the other RegStartupEntry
 * use GetIconPath and a text from startup_text. Both registrations share the Run key, the value
 * name and the clean-up of the earlier command file. A new command file is deleted again when its
 * program does not start or its Run value gets too long. CheckInkOrderReg stands apart and merely
 * waits for a registry key.
 */
#include "prefs/tray_start.h"

#include <windows.h>

#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "prefs/command_file.h"
#include "prefs/package_programs.h"
#include "prefs/startup_text.h"

namespace {
// Returns a reference to one of the arguments, so the result lives no longer than the caller's
// strings; don't pass temporaries. The port names the value when there is no printer name.
const std::wstring& RunValueName(const std::wstring& printer, const std::wstring& port) {
    return printer.empty() ? port : printer;
}

bool OpenRunKey(CRegKey* key) {
    REGSAM access = KEY_ALL_ACCESS;
    // Under 32-bit emulation the 64-bit view is asked for explicitly, so that 32-bit and 64-bit
    // processes address the same view of the registry.
    if (IsWow64()) access |= KEY_WOW64_64KEY;
    return key->Open(HKEY_CURRENT_USER, regnames::kRunKey, true, access);
}

// A Run value's earlier command file goes before the value changes; a file that is not one of
// ours stays, whatever the value names.
void DeleteStaleCommandFile(const CRegKey& run, const std::wstring& valueName, TraceScope& trace) {
    const std::wstring file = CommandFileInRunValue(run.ReadSz(valueName.c_str()));
    if (file.empty() || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    if (!IsOwnCommandFile(file)) {
        trace.Write(L"not a command file, kept : %ls\n", file.c_str());
        return;
    }
    DeleteFileW(file.c_str());
}

CCommandFile TrayCommandFile(const std::wstring& printer, const std::wstring& port,
                             const std::wstring& model, bool trayDisabled) {
    CCommandFile file;
    file.Reset();
    file.Fields().strPrinter = printer;
    file.Fields().strPort = port;
    file.Fields().strModel = model;
    file.Fields().bR = trayDisabled;
    return file;
}
}  // namespace

int StartTrayIconExe(int trayEnabled, const std::wstring& printer, const std::wstring& driver,
                     const std::wstring& port, const std::wstring& model) {
    TraceScope trace(L"StartTrayIconExe()");
    const std::wstring program = FindTrayProgram(printer, driver);
    if (program.empty()) {
        trace.Write(L"no tray program\n");
        return 0;
    }
    std::wstring fileName;
    std::wstring cmdLine;
    // Write reports success with exactly 1; any other result leads to the options being put on the
    // command line itself.
    if (TrayCommandFile(printer, port, model, trayEnabled == 0).Write(&fileName) == 1) {
        cmdLine = FuCommandLine(program, fileName);
    } else {
        cmdLine = DirectTrayCommandLine(program, printer, port, model, trayEnabled != 0);
    }
    trace.Write(L"szCmdLine = %ls\n", cmdLine.c_str());
    if (!StartProgram(cmdLine)) {
        trace.Write(L"start failed, error %lu\n", GetLastError());
        // No program was started that could read the command file, so it would be left behind. An
        // empty name means there is none to delete.
        if (!fileName.empty()) DeleteFileW(fileName.c_str());
        return 0;
    }
    return 1;
}

int RegStartupEntry(int reg, const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& model) {
    TraceScope trace(L"RegStartupEntry()");
    const std::wstring& name = RunValueName(printer, port);
    CRegKey run;
    if (!OpenRunKey(&run)) {
        trace.Write(L"Run key not opened\n");
        return 1;
    }
    // Done for registration and removal alike, and before the value changes: the old value is what
    // holds the path of the old file, which could not be found afterwards.
    DeleteStaleCommandFile(run, name, trace);
    if (reg != 1) {
        // An empty value is no start-up entry either; a long one must not survive the removal.
        if (run.HasValue(name.c_str())) run.DeleteValue(name.c_str());
        return 1;
    }
    // Stays empty when the program is missing, the command file can't be written or the text is
    // too long. The empty text is then written over the earlier value, whose command file may
    // already be deleted.
    std::wstring value;
    const std::wstring program = FindTrayProgram(printer, driver);
    std::wstring fileName;
    if (!program.empty() && TrayCommandFile(printer, port, model, false).Write(&fileName) == 1) {
        value = RunValueText(program, fileName);
        // The fixed parts of the text take 20 characters (two pairs of quotes, " /FU ", " /EF "
        // and the quoted HKCU), so program and file path together may have 500. A total of exactly
        // 520 still passes.
        if (value.size() > kMaxCommandLineChars) {
            DeleteFileW(fileName.c_str());
            value.clear();
        }
    }
    trace.Write(L"szCmdLine = %ls\n", value.c_str());
    run.WriteSz(name.c_str(), value);
    return 1;
}

int RegStartupEntry(const std::wstring& printer, const std::wstring& driver,
                    const std::wstring& port, const std::wstring& model) {
    TraceScope trace(L"RegStartupEntry()");
    const std::wstring program = GetIconPath(driver, printer);
    // Tested before the Run key is touched, so a missing program leaves the earlier value and its
    // command file as they are.
    if (program.empty()) return 0;
    const std::wstring& name = RunValueName(printer, port);
    CRegKey run;
    if (!OpenRunKey(&run)) {
        trace.Write(L"Run key not opened\n");
        return 0;
    }
    DeleteStaleCommandFile(run, name, trace);
    std::wstring fileName;
    if (!WriteTempTextFile(InstallerStartupText(printer, port, model), true, &fileName)) {
        trace.Write(L"command file not written\n");
        return 0;
    }
    const std::wstring value = RunValueText(program, fileName);
    // Unlike the overload with reg, this one writes no empty value for a text that is too long; it
    // drops the new file and reports 0.
    if (value.size() > kMaxCommandLineChars) {
        DeleteFileW(fileName.c_str());
        return 0;
    }
    trace.Write(L"szStartupCmdLine - %ls\n", value.c_str());
    return run.WriteSz(name.c_str(), value) ? 1 : 0;
}

int ExecuteIcon(const std::wstring& printer, const std::wstring& driver, const std::wstring& model,
                int trayEnabledValue, int install) {
    TraceScope trace(L"ExecuteIcon()");
    trace.Write(L"printer : %ls, driver : %ls, model : %ls, tray : %d, install : %d\n",
                printer.c_str(), driver.c_str(), model.c_str(), trayEnabledValue, install);
    const std::wstring program = GetIconPath(driver, printer);
    if (program.empty()) {
        trace.Write(L"can't get icon path.\n");
        return 0;
    }
    std::wstring fileName;
    if (!WriteTempTextFile(ExecuteIconText(printer, model, trayEnabledValue), true, &fileName)) {
        trace.Write(L"command file not written\n");
        return 0;
    }
    const std::wstring cmdLine = FuCommandLine(program, fileName);
    trace.Write(L"Execute - %ls\n", cmdLine.c_str());
    if (!StartProgram(cmdLine)) {
        DeleteFileW(fileName.c_str());
        return 0;
    }
    trace.Write(L"success execute.\n");
    return 1;
}

std::wstring GetIconPath(const std::wstring& driver, const std::wstring& printer) {
    // The two functions take driver and printer in opposite order. Both are wstrings, so the
    // compiler does not notice a swap.
    std::wstring path = FindPackageProgram(printer, driver, regnames::kVIcn, nullptr, false);
    if (path.empty()) {
        TraceScope trace;
        trace.Write(L"invalid V_ICON (GetIconPath)\n");
    }
    return path;
}

bool IsWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up at run time, so a kernel32 without this export gives false and does not keep the
    // module from loading.
    const auto isWow64Process =
        ModuleProc<IsWow64ProcessFn>(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process");
    BOOL wow64 = FALSE;
    // The flag counts only after the export was found and the call succeeded; && keeps that order.
    return isWow64Process != nullptr && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

void CheckInkOrderReg(const std::wstring& driver) {
    TraceScope trace(L"CheckInkOrderReg()");
    const std::wstring keyPath = regnames::kModelKeyPrefix + driver + regnames::kIoUrlSuffix;
    CRegKey key;
    // Opening serves purely as a test for existence; the key is not read.
    if (key.Open(HKEY_LOCAL_MACHINE, keyPath, false, KEY_READ) || key.OpenMachine32(keyPath)) {
        return;
    }
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The number is the count of waits so far, not a factor: every pass sleeps 1000 ms, 3 s in
        // all. After the third failure the function returns just as it does on success, so the
        // caller can't tell them apart.
        trace.Write(L"Wait 1000ms x %d.\n", attempt);
        Sleep(1000);
        if (key.OpenMachine32(keyPath)) return;
    }
}
