// Loads an outside module (communication library, status agent, utility, seeding module)
// without ever taking it from the current folder.
#pragma once

#include <windows.h>

#include <string>

// True for "X:\..." and "\\server\..." paths.
bool IsFullPath(const std::wstring& path);

// A full path is loaded as it stands (its own imports searched beside it); any other name is
// searched in the program's and the system's folders only. Null when not loaded.
HMODULE LoadOutsideModule(const std::wstring& path);
