/*
 * Finds and reads files for the tests: ReadTraceLog takes the path from TraceLogPath and the bytes
 * from ReadFileBytes, and an unreadable file comes back as an empty string.
 */
#include "support/test_support.h"

#include <shlobj.h>

#include "config/win_handles.h"

std::wstring TestBinDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\') + 1);
}

std::string ReadFileBytes(const std::wstring& path) {
    // Write sharing lets the open succeed while another handle still has the file open for
    // writing.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    std::string data;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buf, sizeof(buf), &got, nullptr) && got > 0) data.append(buf, got);
    return data;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring TraceLogPath() {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::wstring(folder) + L"\\KORVA\\VRO3\\VRO4.LOG";
}

std::wstring ReadTraceLog() {
    const std::string bytes = ReadFileBytes(TraceLogPath());
    if (bytes.size() < 2) return {};
    // Skips the two mark bytes and counts in 2-byte units, so an odd last byte is dropped: 7 bytes
    // give 2 characters.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}
