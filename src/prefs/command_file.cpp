/*
 * Writes text to uniquely named temporary files, deletes them and recognises command files by name
 * and first characters. Both writers follow the same path: find a folder, let Windows create an
 * empty file there, fill it, and delete it again if that fails. The caller's path is set only on
 * success, and from then on removing the file is up to the caller.
 */
#include "prefs/command_file.h"

#include <windows.h>

#include "config/trace_scope.h"
#include "config/win_handles.h"
#include "prefs/startup_text.h"

namespace {
std::wstring TempFolder() {
    wchar_t dir[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, dir);
    // On success the length leaves out the terminator; a value above MAX_PATH is the size that
    // would have been needed.
    if (length == 0 || length > MAX_PATH) return {};
    return dir;
}

// A unique empty file "K_Vxxxx.tmp" in the folder; empty when none could be made.
std::wstring MakeUniqueFile(const std::wstring& folder) {
    wchar_t path[MAX_PATH] = {};
    // The 0 makes Windows choose the number and create the file, so callers must delete it when
    // they cannot fill it.
    if (folder.empty() || GetTempFileNameW(folder.c_str(), L"K_V", 0, path) == 0) return {};
    return path;
}

bool WriteAll(const std::wstring& path, const void* data, DWORD bytes, DWORD attributes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, attributes, nullptr));
    if (!file) return false;
    DWORD written = 0;
    // A short write counts as failure. The handle closes on return, which the callers' DeleteFileW
    // needs because the file is not shared for deletion.
    return WriteFile(file.get(), data, bytes, &written, nullptr) && written == bytes;
}
}  // namespace

int CCommandFile::Write(std::wstring* path) const {
    TraceScope trace(L"CCommandFile::Write");
    const std::optional<std::wstring> text = FormatCommandFileText(m_Fields);
    std::wstring folder = TempFolder();
    if (folder.empty()) folder = L".\\";
    const std::wstring file = MakeUniqueFile(folder);
    if (file.empty()) {
        trace.Write(L"no temporary file, error %lu\n", GetLastError());
        return 0;
    }
    // Stored without a terminator: 10 characters give 20 bytes. Fields that could not be formatted
    // also end here, so the empty file is removed.
    if (!text || !WriteAll(file, text->data(), static_cast<DWORD>(text->size() * sizeof(wchar_t)),
                           FILE_ATTRIBUTE_NORMAL)) {
        trace.Write(L"command file not written : %ls\n", file.c_str());
        DeleteFileW(file.c_str());
        return 0;
    }
    if (path != nullptr) *path = file;
    return 1;
}

bool CCommandFile::Delete(const std::wstring& name) {
    if (name.empty()) return false;
    // A name that exists as given is deleted there; otherwise it is tried inside the temporary
    // folder, whose path ends with a backslash.
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return DeleteFileW(name.c_str()) != FALSE;
    }
    const std::wstring folder = TempFolder();
    return !folder.empty() && DeleteFileW((folder + name).c_str()) != FALSE;
}

bool WriteTempTextFile(const std::wstring& text, bool currentDirFallback, std::wstring* path) {
    std::wstring folder = TempFolder();
    if (folder.empty() && currentDirFallback) folder = L".\\";
    const std::wstring file = MakeUniqueFile(folder);
    if (file.empty()) return false;
    // Unlike a command file, this text is stored with its terminator: 10 characters give 22 bytes.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (!WriteAll(file, text.c_str(), bytes, FILE_ATTRIBUTE_TEMPORARY)) {
        DeleteFileW(file.c_str());
        return false;
    }
    if (path != nullptr) *path = file;
    return true;
}

bool IsOwnCommandFile(const std::wstring& path) {
    if (!HasCommandFileName(path)) return false;
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    wchar_t start[2] = {};
    DWORD read = 0;
    // Both characters are needed, so a file shorter than 4 bytes is rejected.
    if (!ReadFile(file.get(), start, sizeof(start), &read, nullptr) || read != sizeof(start)) {
        return false;
    }
    // "/P" passes, while "/p" or a leading byte order mark does not.
    return start[0] == L'/' && start[1] >= L'A' && start[1] <= L'Z';
}
