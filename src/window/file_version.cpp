/*
 * Loads the version resource, takes the first language and code page pair from its translation
 * table and builds from it the path of the string to read; a failure at any step gives an empty
 * result.
 */
#include "window/file_version.h"

#include <windows.h>

#include <cwchar>
#include <vector>

std::wstring GetFileProductVersion(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return {};
    struct Translation {
        WORD wLanguage;
        WORD wCodePage;
    };
    Translation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation))
        return {};
    wchar_t query[64] = {};
    // Language 0x0409 and code page 0x04B0 give \StringFileInfo\040904B0\ProductVersion.
    _snwprintf(query, 63, L"%s%04X%04X\\ProductVersion", L"\\StringFileInfo\\",
               translation->wLanguage, translation->wCodePage);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &length) ||
        value == nullptr || length == 0)
        return {};
    // The value points into the local buffer, so it is copied; the copy stops at the first null or
    // at the reported length.
    std::wstring text(value, wcsnlen(value, length));
    if (text.size() > 260) text.resize(260);
    return text;
}
