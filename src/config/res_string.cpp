/*
 * Loads texts from a resource module, shows them in message boxes and reads the user's nation code
 * from the registry. Loading falls back to the library's own resource module when the caller
 * passes none. Failures give an empty string, 0, false or -1 and no exception of their own.
 */
#include "config/res_string.h"

#include <cwchar>
#include <vector>

#include "config/library_context.h"
#include "config/reg_key.h"
#include "config/registry_names.h"
#include "config/win_handles.h"

namespace {

std::wstring ReadUserString(const wchar_t* keyPath, const wchar_t* valueName) {
    CRegKey key;
    if (!key.Open(HKEY_CURRENT_USER, keyPath, false, KEY_QUERY_VALUE)) return {};
    // A short number: a longer value is not read.
    return key.ReadSz(valueName, 63 * sizeof(wchar_t)).c_str();
}

}  // namespace

bool HasRightToLeftChar(const wchar_t* text) {
    if (text == nullptr) return false;
    const int length = lstrlenW(text);
    if (length == 0) return false;
    std::vector<WORD> types(static_cast<size_t>(length));
    // CT_CTYPE2 fills one direction class per UTF-16 unit, hence a vector as long as the text.
    if (!GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE2, text, length, types.data())) {
        return false;
    }
    for (WORD t : types) {
        if (t == C2_RIGHTTOLEFT) return true;
    }
    return false;
}

std::wstring LoadResString(UINT id, HMODULE module) {
    HINSTANCE instance = module != nullptr ? module : LibraryContext().ResModule();
    std::vector<wchar_t> buf(512);
    for (;;) {
        const int length = LoadStringW(instance, id, buf.data(), static_cast<int>(buf.size()));
        // With 512 characters of room a length of 510 is accepted, while 511 may be a cut string
        // and is read again with 768.
        if (length <= 0) return {};
        // A string that fills the buffer may have been cut: read again with more room.
        if (static_cast<size_t>(length) < buf.size() - 1) return std::wstring(buf.data(), length);
        buf.resize(buf.size() + 256);
    }
}

std::wstring ResFormatString(UINT id, HMODULE module) {
    std::wstring text = LoadResString(id, module);
    if (text.empty()) {
        wchar_t line[64];
        std::swprintf(line, 64, L"Warning: implicit LoadString(%u) failed\n", id);
        OutputDebugStringW(line);
    }
    return text;
}

int KvMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    // One right-to-left character in either text switches the whole box to right-to-left reading
    // and right alignment.
    if (HasRightToLeftChar(text) || HasRightToLeftChar(caption)) {
        style |= MB_RTLREADING | MB_RIGHT;
    }
    return MessageBoxW(owner, text, caption, style);
}

int IsHelpFile(const wchar_t* fileName) {
    if (fileName == nullptr) return 0;
    const wchar_t* dot = std::wcsrchr(fileName, L'.');
    // Only the last extension counts, in any case: "a.CHM" gives 1, "a.chm.txt" gives 0.
    return dot != nullptr && lstrcmpiW(dot, L".chm") == 0 ? 1 : 0;
}

int GetNationCode() {
    std::wstring text = ReadUserString(regnames::kDebugKey, regnames::kDebugNation);
    if (text.empty()) text = ReadUserString(regnames::kGeoKey, regnames::kNation);
    if (text.empty()) return -1;
    // Text that does not start with a number converts to 0, which differs from the -1 for no text
    // at all.
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}
