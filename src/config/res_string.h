// Display strings and message boxes from the resource module.
#pragma once

#include <windows.h>

#include <string>

// The whole string, however long; empty when the module has no such string.
std::wstring LoadResString(UINT id, HMODULE module = nullptr);

// Like LoadResString, but a missing string is reported to the debugger output.
std::wstring ResFormatString(UINT id, HMODULE module = nullptr);

// True when the text holds a character that reads right to left.
bool HasRightToLeftChar(const wchar_t* text);

// MessageBoxW that adds right-to-left reading when the text or caption needs it.
int KvMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);

// 1 when the file name ends in ".chm" (from the last point, letter case ignored), else 0.
int IsHelpFile(const wchar_t* fileName);

// The user's nation code: the debug override, then the user's geographic setting; -1 when none.
int GetNationCode();
