/*
 * Hands web addresses and local files to the shell, each after its own check: an address must pass
 * the scheme and character test, a file must exist and not be a folder. Both paths share one
 * replaceable function pointer, read at each call.
 */
#include "ordering/web_address.h"

#include <shellapi.h>

#include "config/ascii_text.h"
#include "config/trace_scope.h"

namespace {

ShellOpenFn g_ShellOpen = nullptr;

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsOpenableWebAddress(std::wstring_view url) {
    std::wstring_view rest;
    if (StartsWithNoCase(url, L"https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, L"http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty()) return false;
    // The whole address is scanned, not just the part after the scheme; spaces and characters
    // above 0x7F pass.
    for (wchar_t c : url) {
        if (c < 0x20 || c == 0x7F || c == L'"') return false;
    }
    return true;
}

bool OpenWebAddress(HWND owner, const std::wstring& url) {
    TraceScope trace(L"OpenWebAddress");
    if (!IsOpenableWebAddress(url)) {
        trace.Write(L"not an http(s) address, not opened\n");
        return false;
    }
    const ShellOpenFn open = g_ShellOpen != nullptr ? g_ShellOpen : &ShellExecuteW;
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        open(owner, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number dressed as a handle: above 32 is success, up to 32 an error
    // code.
    return result > 32;
}

bool OpenLocalFile(HWND owner, const std::wstring& path) {
    TraceScope trace(L"OpenLocalFile");
    // An empty path counts as missing without asking the file system.
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        trace.Write(L"no such file, not opened\n");
        return false;
    }
    const ShellOpenFn open = g_ShellOpen != nullptr ? g_ShellOpen : &ShellExecuteW;
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        open(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

ShellOpenFn SetShellOpenForTest(ShellOpenFn fn) {
    const ShellOpenFn previous = g_ShellOpen;
    g_ShellOpen = fn;
    return previous;
}
