/*
 * Keeps full paths and bare names apart, because each needs different LoadLibraryExW search flags.
 */
#include "config/module_loader.h"

bool IsFullPath(const std::wstring& path) {
    // "C:a.dll" does not count, being relative to the drive's current folder.
    if (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    return path.rfind(L"\\\\", 0) == 0;
}

HMODULE LoadOutsideModule(const std::wstring& path) {
    if (path.empty()) return nullptr;
    if (IsFullPath(path))
        return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return LoadLibraryExW(path.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}
