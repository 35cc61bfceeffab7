#include "config/driver_files.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

#include "config/printer_handle.h"
#include "config/win_handles.h"

namespace {

// Wine's spooler opens every driver file of a driver with no sharing for a moment whenever any
// process asks for the driver's information; a profile read meeting that gives nothing. An empty
// answer is asked again while the data file is held so, for at most this long.
constexpr DWORD kHeldRetryForMs = 1000;
constexpr DWORD kHeldRetryPauseMs = 10;

bool IsHeldByAnother(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

std::wstring DirectoryOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Copies the strings, because the record points into a spooler buffer that the caller frees.
// Without a driver path or data file it fails and leaves files untouched; a missing name only
// becomes empty.
bool FillFromDriverInfo(const DRIVER_INFO_2W& info, DriverFiles* files) {
    if (info.pDriverPath == nullptr || info.pDataFile == nullptr) return false;
    files->strDriverName = info.pName != nullptr ? info.pName : L"";
    files->strDriverDir = DirectoryOf(info.pDriverPath);
    files->strDataFile = info.pDataFile;
    // A data file given without a folder is taken to lie beside the driver: C:\D\A.DLL with B.DAT
    // gives C:\D\B.DAT.
    if (files->strDataFile.find(L'\\') == std::wstring::npos && !files->strDriverDir.empty()) {
        files->strDataFile = files->strDriverDir + L"\\" + files->strDataFile;
    }
    return !files->strDataFile.empty();
}

}  // namespace

bool FindDriverFilesByPrinter(const std::wstring& printerName, DriverFiles* files) {
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return false;
    std::vector<BYTE> buffer = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer.get(), nullptr, 2, data, size, needed) != FALSE;
    });
    if (buffer.size() < sizeof(DRIVER_INFO_2W)) return false;
    return FillFromDriverInfo(*reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data()), files);
}

bool FindDriverFilesByDriver(const std::wstring& driverName, bool ignoreCase, DriverFiles* files) {
    if (driverName.empty()) return false;
    DWORD count = 0;
    std::vector<BYTE> buffer = FetchSpoolerData([&](BYTE* data, DWORD size, DWORD* needed) {
        return EnumPrinterDriversW(nullptr, nullptr, 2, data, size, needed, &count) != FALSE;
    });
    // The buffer must hold count records before they are indexed. With no drivers count is 0, the
    // check passes, the loop does not run and the result is false.
    if (buffer.size() < sizeof(DRIVER_INFO_2W) * count) return false;
    const auto* infos = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (infos[i].pName == nullptr) continue;
        bool match = ignoreCase ? lstrcmpiW(infos[i].pName, driverName.c_str()) == 0
                                : driverName == infos[i].pName;
        if (match) return FillFromDriverInfo(infos[i], files);
    }
    return false;
}

std::wstring GetPrinterDriverName(const std::wstring& printerName) {
    UniquePrinter printer = OpenPrinterForUse(printerName);
    if (!printer) return {};
    std::vector<BYTE> buffer = GetPrinterInfo2(printer.get());
    if (buffer.empty()) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return info->pDriverName != nullptr ? info->pDriverName : L"";
}

std::wstring ReadDriverInfoValue(const DriverFiles& files, const wchar_t* key) {
    // One character more than allowed shows a name that would otherwise be cut silently and
    // then name a different file.
    wchar_t value[kMaxDriverInfoChars + 2] = {};
    const DWORD start = GetTickCount();
    DWORD length = 0;
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        length = GetPrivateProfileStringW(kDriverInfoSection, key, L"", value,
                                          kMaxDriverInfoChars + 2, files.strDataFile.c_str());
        if (length > 0 || GetTickCount() - start >= kHeldRetryForMs) break;
        // The hold may be over already when asked, so the read's own error counts too.
        if (GetLastError() != ERROR_SHARING_VIOLATION && !IsHeldByAnother(files.strDataFile)) {
            break;
        }
        Sleep(kHeldRetryPauseMs);
    }
    if (length > kMaxDriverInfoChars) return {};
    return value;
}

std::wstring SetupDataFilePath(const DriverFiles& files) {
    std::wstring name = ReadDriverInfoValue(files, kSetupDataFileKey);
    if (name.empty() || files.strDriverDir.empty()) return {};
    return files.strDriverDir + L"\\" + name;
}
