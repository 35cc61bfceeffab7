// What a status-window start reads before anything opens: the window's polling period from the
// resource module. (The printer's status monitor switch is prefs/vro_setting.h.)
#pragma once

#include <windows.h>

#include <string>

// The status window's polling period in seconds from the resource module's string; 10 when the
// string is missing or out of range.
int LoadTimerDef(HMODULE resources);
