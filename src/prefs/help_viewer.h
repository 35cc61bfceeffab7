// Help of the preferences dialog: compiled HTML help by context topic, or the older help.
#pragma once

#include <windows.h>

#include <string>

// The topic of a help context ("X3005.htm") in the help file, as a pop-up over the owner.
void ShowHelpContext(HWND owner, const std::wstring& helpFile, DWORD context);
