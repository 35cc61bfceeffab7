#include "package_installer.h"

#include <windows.h>
#include <winspool.h>

#include <set>
#include <vector>

#include "config/ascii_text.h"
#include "config/driver_files.h"
#include "config/printer_handle.h"
#include "config/reg_key.h"
#include "config/setup_data_file.h"
#include "config/spooler_printers.h"
#include "config/win_handles.h"

namespace {

// Serialises installs of parallel test processes sharing one prefix.
constexpr wchar_t kInstallMutex[] = L"KV_SamplePackageInstall";
constexpr wchar_t kSpoolerEnvironment[] = L"Windows x64";
// Under Wine every GetPrinterDriverW of any process opens each driver file for a moment with no
// sharing at all; a file is tried again for this long before it counts as unreadable or stuck.
constexpr DWORD kBusyRetryForMs = 5000;
constexpr DWORD kBusyRetryPauseMs = 20;
constexpr size_t kMaxPackageFileBytes = kMaxSetupDataFileBytes * 4;

// The package folder also holds build files; only these kinds belong to the driver.
bool IsPackageFile(const std::wstring& name) {
    // Just the last extension counts: "a.dll.pdb" is judged as ".PDB" and refused, and a name
    // without a dot is refused too.
    size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos) return false;
    // Upper-casing lets "kvd1000.ini" match; entries in the list must therefore stay upper case
    // and keep their dot.
    const std::wstring ext = ToUpperAscii(name.substr(dot));
    for (const wchar_t* kind : {L".DLL", L".EXE", L".DAT", L".INI", L".INF", L".CHM", L".WAV"}) {
        if (ext == kind) return true;
    }
    return false;
}

class MutexLock {
  public:
    explicit MutexLock(const wchar_t* name) : m_hMutex(CreateMutexW(nullptr, FALSE, name)) {
        if (!m_hMutex) return;
        // An abandoned mutex is ours all the same; the holder died, its work is redone.
        const DWORD waited = WaitForSingleObject(m_hMutex.get(), 60000);
        m_bHeld = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~MutexLock() {
        if (m_bHeld) ReleaseMutex(m_hMutex.get());
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    bool Held() const { return m_bHeld; }

  private:
    UniqueHandle m_hMutex;
    bool m_bHeld = false;
};

bool IsBusyError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_USER_MAPPED_FILE;
}

// Runs the step again while the file is only busy in another process.
template <typename Step>
bool RetryWhileBusy(Step step) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (step()) return true;
        const DWORD error = GetLastError();
        if (!IsBusyError(error) || GetTickCount() - start >= kBusyRetryForMs) {
            SetLastError(error);
            return false;
        }
        Sleep(kBusyRetryPauseMs);
    }
}

enum class FileState { kMissing, kRead, kUnreadable };

// A file that is only busy is read again; a missing file is told apart from an unreadable one,
// so that a moment of someone else's lock never reads as "different".
FileState ReadForCompare(const std::wstring& path, std::string* bytes) {
    std::optional<std::string> read;
    const bool ok = RetryWhileBusy([&] {
        read = ReadWholeFile(path, kMaxPackageFileBytes);
        return read.has_value();
    });
    if (ok) {
        *bytes = std::move(*read);
        return FileState::kRead;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileState::kMissing
                                                                          : FileState::kUnreadable;
}

// Call it directly after the failing API, before another Windows call replaces the thread's last
// error. Error 5 from "DeletePrinter X" reads "DeletePrinter X failed, error 5".
std::wstring LastErrorText(const std::wstring& what) {
    return what + L" failed, error " + std::to_wstring(GetLastError());
}

bool DriverIsInstalled(const std::wstring& driverName = kSampleDriverName) {
    DriverFiles files;
    return FindDriverFilesByDriver(driverName, false, &files);
}

std::vector<std::wstring> PrintersOfDriver(const std::wstring& driverName) {
    std::vector<std::wstring> names;
    for (const SpoolerPrinter& printer : EnumSpoolerPrinters()) {
        if (printer.strDriverName == driverName) names.push_back(printer.strPrinterName);
    }
    return names;
}

}  // namespace

std::wstring CPackageInstaller::DefaultPackageDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    dir = dir.substr(0, dir.find_last_of(L'\\'));
    return dir.substr(0, dir.find_last_of(L'\\') + 1) + L"driver-package";
}

std::wstring CPackageInstaller::DriverDirectory() {
    wchar_t dir[MAX_PATH] = {};
    DWORD needed = 0;
    // The size is passed in bytes, hence sizeof and not MAX_PATH. An empty result tells the caller
    // of failure, with the reason still in GetLastError.
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof(dir),
                                    &needed)) {
        return {};
    }
    // The spooler keeps version 3 drivers in this subfolder; it has to agree with cVersion in
    // RegisterDriver.
    return std::wstring(dir) + L"\\3";
}

// Returns false so that a caller can record the text and leave in one statement. A later success
// does not clear the text.
bool CPackageInstaller::Fail(const std::wstring& what) {
    m_strError = what;
    return false;
}

bool CPackageInstaller::Install() {
    MutexLock lock(kInstallMutex);
    if (!lock.Held()) return Fail(L"another install did not finish within a minute");
    const std::wstring driverDir = DriverDirectory();
    if (driverDir.empty()) return Fail(LastErrorText(L"GetPrinterDriverDirectoryW"));
    CreateDirectoryW(driverDir.c_str(), nullptr);
    return CopyPackageFiles(driverDir) &&
           RegisterDriver(kSampleDriverName, driverDir + L"\\" + kSampleDataFile) &&
           WriteInstallValues(false);
}

bool CPackageInstaller::CopyPackageFiles(const std::wstring& driverDir) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((m_strPackageDir + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return Fail(L"package folder not found: " + m_strPackageDir);
    bool ok = true;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !IsPackageFile(found.cFileName)) {
            continue;
        }
        ok = InstallFile(m_strPackageDir + L"\\" + found.cFileName,
                         driverDir + L"\\" + found.cFileName);
    } while (ok && FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

// Other processes read and map the installed files at any time: a file that is already the same
// is left alone (a loaded module could not be overwritten anyway), and a changed one is written
// beside and renamed over, so that a reader sees the old or the new file, never a part.
bool CPackageInstaller::InstallFile(const std::wstring& from, const std::wstring& to) {
    std::string source;
    if (ReadForCompare(from, &source) != FileState::kRead) {
        return Fail(LastErrorText(L"reading " + from));
    }
    std::string installed;
    const FileState state = ReadForCompare(to, &installed);
    if (state == FileState::kRead && installed == source) return true;
    if (state == FileState::kUnreadable) return Fail(LastErrorText(L"reading " + to));

    const std::wstring temp = to + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    if (!CopyFileW(from.c_str(), temp.c_str(), FALSE)) {
        const bool failed = Fail(LastErrorText(L"copying " + from));
        DeleteFileW(temp.c_str());
        return failed;
    }
    // Wine refuses to rename over a file that some process has open.
    if (!RetryWhileBusy([&] {
            return MoveFileExW(temp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        })) {
        const bool failed = Fail(LastErrorText(L"replacing " + to));
        DeleteFileW(temp.c_str());
        return failed;
    }
    return true;
}

bool CPackageInstaller::RegisterDriver(const std::wstring& driverName,
                                       const std::wstring& dataFile) {
    // A name already registered keeps its registration, even when dataFile differs from the one on
    // record.
    if (DriverIsInstalled(driverName)) return true;
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = const_cast<LPWSTR>(driverName.c_str());
    info.pEnvironment = const_cast<LPWSTR>(kSpoolerEnvironment);
    // Wine's own PostScript driver serves as both driver and configuration module; the package's
    // part in the registration is the data file.
    info.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    info.pDataFile = const_cast<LPWSTR>(dataFile.c_str());
    info.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info), APD_COPY_NEW_FILES)) {
        return Fail(LastErrorText(L"AddPrinterDriverExW"));
    }
    return true;
}

// Writes (or removes) the values the setup data file declares below HKEY_LOCAL_MACHINE.
bool CPackageInstaller::WriteInstallValues(bool remove) {
    DriverFiles files;
    if (!FindDriverFilesByDriver(kSampleDriverName, false, &files)) {
        return Fail(L"driver not registered");
    }
    const std::wstring path = SetupDataFilePath(files);
    std::optional<std::string> bytes = ReadWholeFile(path, kMaxSetupDataFileBytes);
    CDatReader reader(CurrentSetupEnvironment(files.strDriverDir));
    if (!bytes || !reader.Parse(*bytes)) return Fail(L"setup data file not usable: " + path);

    // Several entries may name the same path, so empty keys are collected and deleted once, after
    // the loop has finished opening them.
    std::set<std::wstring> keysToDrop;
    for (const RegPathEntry& key : reader.RegPaths()) {
        CRegKey target;
        if (remove) {
            // A key that cannot be opened is skipped on removal, while on install the same problem
            // ends the run.
            if (!target.Open(HKEY_LOCAL_MACHINE, key.strKeyPath, false, KEY_ALL_ACCESS)) continue;
        } else if (!target.Open(HKEY_LOCAL_MACHINE, key.strKeyPath, true)) {
            return Fail(LastErrorText(L"creating HKLM\\" + key.strKeyPath));
        }
        for (const RegEnterEntry& value : reader.RegEnters()) {
            // Values join their path by alias, ignoring case; one whose alias matches no path
            // entry is not written.
            if (!EqualsNoCase(value.strAlias, key.strAlias)) continue;
            const wchar_t* name = value.strValueName.c_str();
            if (remove) {
                target.DeleteValue(name);
            } else if (!(value.bString ? target.WriteSz(name, value.strValue)
                                       : target.WriteDword(name, value.dwValue))) {
                return Fail(L"writing " + value.strValueName);
            }
        }
        std::wstring any;
        // A key goes only when it has neither a first value nor a first subkey, so keys that hold
        // other data survive.
        if (remove && !target.EnumValue(0, &any) && !target.EnumKey(0, &any)) {
            keysToDrop.insert(key.strKeyPath);
        }
    }
    for (const std::wstring& key : keysToDrop) RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    return true;
}

bool CPackageInstaller::Uninstall() {
    MutexLock lock(kInstallMutex);
    if (!lock.Held()) return Fail(L"another install did not finish within a minute");
    for (const std::wstring& printer : PrintersOfDriver(kSampleDriverName)) {
        if (!RemovePackagePrinter(printer)) return false;
    }
    if (!DriverIsInstalled()) return true;
    WriteInstallValues(true);
    if (!DeletePrinterDriverExW(nullptr, const_cast<LPWSTR>(kSpoolerEnvironment),
                                const_cast<LPWSTR>(kSampleDriverName), 0, 0)) {
        return Fail(LastErrorText(L"DeletePrinterDriverExW"));
    }
    const std::wstring driverDir = DriverDirectory();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((m_strPackageDir + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        if (IsPackageFile(found.cFileName)) {
            DeleteFileW((driverDir + L"\\" + found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool CPackageInstaller::RegisterDriverCopy(const std::wstring& driverName,
                                           const std::wstring& dataFileName) {
    MutexLock lock(kInstallMutex);
    if (!lock.Held()) return Fail(L"another install did not finish within a minute");
    const std::wstring driverDir = DriverDirectory();
    if (driverDir.empty()) return Fail(LastErrorText(L"GetPrinterDriverDirectoryW"));
    return RegisterDriver(driverName, driverDir + L"\\" + dataFileName);
}

bool CPackageInstaller::RemoveDriverCopy(const std::wstring& driverName) {
    if (driverName == kSampleDriverName) return Fail(L"the sample driver is not a copy");
    MutexLock lock(kInstallMutex);
    if (!lock.Held()) return Fail(L"another install did not finish within a minute");
    for (const std::wstring& printer : PrintersOfDriver(driverName)) {
        if (!RemovePackagePrinter(printer)) return false;
    }
    if (!DriverIsInstalled(driverName)) return true;
    // No file deletion flags: the copy shares the driver folder's modules with the sample.
    if (!DeletePrinterDriverExW(nullptr, const_cast<LPWSTR>(kSpoolerEnvironment),
                                const_cast<LPWSTR>(driverName.c_str()), 0, 0)) {
        return Fail(LastErrorText(L"DeletePrinterDriverExW"));
    }
    return true;
}

bool CPackageInstaller::AddPackagePrinter(const std::wstring& printerName,
                                          const std::wstring& portName,
                                          const std::wstring& driverName) {
    if (printerName.empty() || portName.empty()) return Fail(L"printer and port names needed");
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(printerName.c_str());
    info.pPortName = const_cast<LPWSTR>(portName.c_str());
    info.pDriverName = const_cast<LPWSTR>(driverName.c_str());
    info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // UniquePrinter closes the returned handle; the printer itself remains in the spooler.
    UniquePrinter printer(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
    if (!printer) return Fail(LastErrorText(L"AddPrinterW " + printerName));
    return true;
}

bool CPackageInstaller::RemovePackagePrinter(const std::wstring& printerName) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE handle = nullptr;
    // A name that cannot be opened counts as already removed, so removal can be repeated.
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &handle, &defaults)) return true;
    UniquePrinter printer(handle);
    if (!DeletePrinter(printer.get())) return Fail(LastErrorText(L"DeletePrinter " + printerName));
    return true;
}
