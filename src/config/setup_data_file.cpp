/*
 * Goes from a printer or driver name to a parsed setup description. The spooler lookup yields the
 * file set, the path is built from it, the bytes are loaded whole and the parser runs on them with
 * this machine's directories and version. A step that fails ends the chain with an empty optional,
 * so a caller gets a usable reader or nothing.
 */
#include "config/setup_data_file.h"

#include <windows.h>

#include <algorithm>

#include "config/driver_files.h"
#include "config/os_version.h"
#include "config/win_handles.h"

std::optional<std::string> ReadWholeFile(const std::wstring& path, size_t maxBytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // Asks for at most 1 MiB per call, so the count fits a DWORD; a 2.5 MiB file needs at
        // least three rounds.
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) return std::nullopt;
        // The file may have shrunk since its size was taken; the resize below then cuts off the
        // unread zero bytes.
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

SetupEnvironment CurrentSetupEnvironment(const std::wstring& driverDir) {
    SetupEnvironment env;
    env.strDriverDir = driverDir;
    wchar_t system[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // On failure the directory stays empty, and the parser then drops entries that expand
    // SYSTEMDIR.
    if (length > 0 && length < MAX_PATH) env.strSystemDir = system;
    OSVERSIONINFOW info;
    // If the query fails, the structure keeps its defaults, NT 10.0, and platform conditions are
    // judged by those.
    if (QueryOsVersion(&info)) {
        env.bPlatformNT = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
        env.uMajorVersion = info.dwMajorVersion;
        env.uMinorVersion = info.dwMinorVersion;
    }
    return env;
}

std::optional<CDatReader> OpenSetupDataReader(const std::wstring& printerName,
                                              const std::wstring& driverName) {
    DriverFiles files;
    bool found = printerName.empty() ? FindDriverFilesByDriver(driverName, false, &files)
                                     : FindDriverFilesByPrinter(printerName, &files);
    if (!found) return std::nullopt;
    std::wstring path = SetupDataFilePath(files);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> bytes = ReadWholeFile(path, kMaxSetupDataFileBytes);
    if (!bytes) return std::nullopt;
    CDatReader reader(CurrentSetupEnvironment(files.strDriverDir));
    if (!reader.Parse(*bytes)) return std::nullopt;
    return reader;
}
