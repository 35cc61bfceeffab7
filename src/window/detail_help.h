// Context help of the status window: the help file of the printer's driver, opened by context
// in the compiled HTML help viewer (whose window the status window keeps) or the classic one.
#pragma once

#include <windows.h>

#include <string>

// The spooler's help file of the printer's driver (level-3 driver information); empty when
// there is none.
std::wstring PrinterDriverHelpFile(const std::wstring& printerName);

// Opens the help at the context. Returns the HTML help window, null for the classic viewer or
// when nothing opened.
HWND ShowDetailHelp(HWND owner, const std::wstring& helpFile, DWORD context);

// The viewers, replaceable so that a test opens no help window.
struct DetailHelpViewers {
    HWND (*pfnHtmlHelp)(HWND owner, const wchar_t* file, DWORD context) = nullptr;
    BOOL (*pfnWinHelp)(HWND owner, const wchar_t* file, DWORD context) = nullptr;
};
// Installs the stand-ins (both null: the real viewers); returns the previous ones.
DetailHelpViewers SetDetailHelpViewersForTest(DetailHelpViewers viewers);
