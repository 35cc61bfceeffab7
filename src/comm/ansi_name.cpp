/*
 * Converts between UTF-16 and the system code page, passing length -1 both ways so that the
 * terminating null is converted too.
 */
#include "comm/ansi_name.h"

#include <windows.h>

#include <vector>

bool ToAnsiName(const std::wstring& name, std::string* out, unsigned long* pError) {
    // Two bytes per UTF-16 unit plus the null: three units get 7 bytes.
    std::vector<char> buf(name.size() * 2 + 1);
    const int n = WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, buf.data(),
                                      static_cast<int>(buf.size()), nullptr, nullptr);
    if (n <= 0) {
        if (pError != nullptr) *pError = GetLastError();
        return false;
    }
    out->assign(buf.data());
    return true;
}

std::wstring FromAnsi(const char* text) {
    if (text == nullptr || *text == '\0') return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    // The count includes the null: "AB" gives n = 3 and is cut to 2.
    out.resize(static_cast<size_t>(n - 1));
    return out;
}
