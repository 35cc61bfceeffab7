// The printer's status monitor switch: the spooler's printer data "VROSetting".
#pragma once

#include <string>

// True when "VROSetting" reads as 1 or the printer cannot be opened; an empty name counts as
// switched on.
bool IsVroSwitchedOff(const std::wstring& printerName);
