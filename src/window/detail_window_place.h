// Where the status window opens and how it remembers its place under the printer key.
#pragma once

#include <windows.h>

#include <string>

// bSavePos 0: centred on the screen. Otherwise the stored "PopupPOSX"/"PopupPOSY" of the printer
// key (HKEY_CURRENT_USER), corrected when off the screen; a corrected position is written back.
void PositionDetailWindow(HWND hwnd, const std::wstring& printerKey, int iDialogType,
                          bool bSavePos);

// Writes the window's left and top to "PopupPOSX"/"PopupPOSY" (after a move).
void SaveDetailWindowPosition(HWND hwnd, const std::wstring& printerKey);
