// Letter-case folding for the ASCII range only: the data files the library reads are
// single-byte texts whose meaningful characters are ASCII. Free of platform headers.
#pragma once

#include <string>
#include <string_view>

inline wchar_t FoldAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

inline bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

inline std::wstring ToUpperAscii(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) c = FoldAscii(c);
    return out;
}
