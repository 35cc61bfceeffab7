// What a status-window start checks before anything opens: the printer's status monitor
// switch, and the window's polling period from the resource module.
#pragma once

#include <windows.h>

#include <string>

// The spooler's printer-data value "VROSetting" reads 1, or the printer cannot be opened for
// use. An empty printer name counts as switched on.
bool IsStatusMonitorOff(const std::wstring& printerName);

// The status window's polling period in seconds from the resource module's string; 10 when the
// string is missing or out of range.
int LoadTimerDef(HMODULE resources);
