// One window of each kind per printer across all processes of the desktop: a table of printer
// names and window handles in a named shared section. The section is writable by any process,
// so every read stays inside its record and never relies on a terminator being there.
#pragma once

#include <windows.h>

#include <string>

class CWindowTable {
  public:
    static constexpr DWORD kSectionSize = 533000;
    static constexpr size_t kRecordSize = 1066;
    static constexpr size_t kRecordCount = 500;
    static constexpr size_t kNameUnits = 520;  // 1,040 bytes of UTF-16
    static constexpr WORD kEndMarker = 0x00FF;
    static constexpr WORD kReleased = 0x0000;
    static constexpr const wchar_t* kDefaultSectionName = L"VroV5MapFile_Ink";

    // 0 registered; 1 another live window of the kind owns the printer (*phOther receives it);
    // 2 the table is not usable. *phSection receives the section, which the caller keeps open
    // while its window lives.
    static int Register(const std::wstring& sectionName, const std::wstring& key, int kind,
                        HWND hOwn, HWND* phOther, HANDLE* phSection);
    // Removes the window of the kind; a record with no window left is released for reuse.
    static void ClearEntry(HANDLE hSection, const std::wstring& key, int kind);
};

// The key of a record: the printer name, or the port name when there is no printer name.
std::wstring WindowTableKey(const wchar_t* printerName, const wchar_t* portName);

// The section named by the printer's driver data ("MapFileName"), else the default name.
std::wstring WindowTableSectionName(const wchar_t* printerName);

// Registers hOwn as the printer's window of the kind (0 preferences, 1 or 2 status window).
// 0 go ahead; 1 another live window owns the printer (*phOther); 2 the table is not usable,
// also when phSection is null.
int MultiExecuteCheck(const wchar_t* printerName, const wchar_t* portName, int kind, HWND hOwn,
                      HWND* phOther, HANDLE* phSection);
