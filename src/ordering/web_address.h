// Web addresses that the library hands out or opens: only http and https, nothing that could
// leave the quotes of a command line. Opening goes through the shell; tests replace that call.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// True for an http or https address without quotes, line breaks or other control characters.
bool IsOpenableWebAddress(std::wstring_view url);

// Opens the address with the shell's "open" verb in a normal window; false (nothing opened)
// for an address that is not openable or when the shell refuses.
bool OpenWebAddress(HWND owner, const std::wstring& url);

// Opens an existing local file (not a folder) with the shell's "open" verb; false when there is
// no such file or the shell refuses.
bool OpenLocalFile(HWND owner, const std::wstring& path);

// The shell's open call, replaceable so that a test never starts a browser.
using ShellOpenFn = HINSTANCE(WINAPI*)(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR params,
                                       LPCWSTR dir, INT show);
// Installs fn (null: the shell again); returns the previous one.
ShellOpenFn SetShellOpenForTest(ShellOpenFn fn);
