/*
 * Puts the sample printer driver into the spooler and takes it out again. Install copies the
 * package files, registers the driver and then writes the registry values declared by the setup
 * data file; that last step finds the file through the registered driver, so it cannot come
 * earlier. Uninstall goes the other way: printers, registry values, registration, files. Install,
 * Uninstall and the two driver copy methods run under one named mutex, while the printer methods
 * take no lock themselves. Failures go through Fail, which stores the text that LastError returns.
 */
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
#include "config/win_handles.h"

namespace {

// Serialises installs of parallel test processes sharing one prefix.
constexpr wchar_t kInstallMutex[] = L"KV_SamplePackageInstall";
// The spooler keeps drivers per environment, so registering and deleting must name the same one;
// the calls below share this constant.
constexpr wchar_t kSpoolerEnvironment[] = L"Windows x64";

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

// Ties a named mutex to a scope, so that each return path of the callers releases it. Windows
// mutexes belong to the thread that waited, so create and destroy the object on the same thread.
class MutexLock {
  public:
    // FALSE creates the mutex unowned; ownership comes from the wait, whether this process created
    // the mutex or opened an existing one.
    explicit MutexLock(const wchar_t* name) : m_hMutex(CreateMutexW(nullptr, FALSE, name)) {
        if (m_hMutex) WaitForSingleObject(m_hMutex.get(), 60000);
    }
    // The body runs before m_hMutex is destroyed, so the handle is still open for the release.
    ~MutexLock() {
        if (m_hMutex) ReleaseMutex(m_hMutex.get());
    }
    // A copy would release the mutex a second time from its own destructor.
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

  private:
    UniqueHandle m_hMutex;
};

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
    DWORD count = 0;
    // count is captured by reference and holds what the last EnumPrintersW call reported.
    std::vector<BYTE> buffer = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, data, size, needed, &count) != FALSE;
    });
    std::vector<std::wstring> names;
    // Guards the cast below: a count of 3 needs room for three records, otherwise the list stays
    // empty.
    if (buffer.size() < count * sizeof(PRINTER_INFO_2W)) return names;
    const auto* infos = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (infos[i].pPrinterName != nullptr && infos[i].pDriverName != nullptr &&
            driverName == infos[i].pDriverName) {
            // Copies the name, because pPrinterName points into buffer, which is gone after the
            // return.
            names.emplace_back(infos[i].pPrinterName);
        }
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
    const std::wstring driverDir = DriverDirectory();
    if (driverDir.empty()) return Fail(LastErrorText(L"GetPrinterDriverDirectoryW"));
    // On a repeated install the folder exists and the call fails, which does no harm.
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
            // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on
            // to the next file.
            continue;
        }
        const std::wstring from = m_strPackageDir + L"\\" + found.cFileName;
        const std::wstring to = driverDir + L"\\" + found.cFileName;
        // A loaded module cannot be overwritten; an identical file need not be.
        if (ReadWholeFile(from, kMaxSetupDataFileBytes * 4) ==
            ReadWholeFile(to, kMaxSetupDataFileBytes * 4)) {
            continue;
        }
        if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
            // Clearing ok ends the loop instead of returning, so that FindClose still runs. Files
            // copied before the failure stay in place.
            ok = Fail(LastErrorText(L"copying " + from));
        }
    } while (ok && FindNextFileW(search, &found));
    FindClose(search);
    return ok;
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
    // The spooler refuses to delete a driver that a printer still uses, so the printers go first.
    for (const std::wstring& printer : PrintersOfDriver(kSampleDriverName)) {
        if (!RemovePackagePrinter(printer)) return false;
    }
    if (!DriverIsInstalled()) return true;
    // Needs the driver still registered. The result is not tested, so an unreadable data file does
    // not block the removal.
    WriteInstallValues(true);
    // With flags 0 the spooler drops the registration and leaves the files to the loop below.
    if (!DeletePrinterDriverExW(nullptr, const_cast<LPWSTR>(kSpoolerEnvironment),
                                const_cast<LPWSTR>(kSampleDriverName), 0, 0)) {
        return Fail(LastErrorText(L"DeletePrinterDriverExW"));
    }
    const std::wstring driverDir = DriverDirectory();
    WIN32_FIND_DATAW found{};
    // The package folder supplies the names to delete, so other files in the driver folder stay.
    // Without that folder nothing is deleted and the call still succeeds.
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
    const std::wstring driverDir = DriverDirectory();
    if (driverDir.empty()) return Fail(LastErrorText(L"GetPrinterDriverDirectoryW"));
    return RegisterDriver(driverName, driverDir + L"\\" + dataFileName);
}

bool CPackageInstaller::RemoveDriverCopy(const std::wstring& driverName) {
    // Checked before anything is touched, since the loop below would otherwise remove the sample's
    // own printers.
    if (driverName == kSampleDriverName) return Fail(L"the sample driver is not a copy");
    MutexLock lock(kInstallMutex);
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
