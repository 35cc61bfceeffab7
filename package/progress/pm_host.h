// What the module and the server program of the stand-in share on the Windows side: reading
// the script and appending to the log.
#pragma once

#include <memory>
#include <string>

#include "pm_simulator.h"

// Null when the script cannot be read or parsed (the reason goes to the log).
std::unique_ptr<PmSimulator> LoadPmSimulator(const std::wstring& scriptPath,
                                             const std::wstring& logPath);
std::string Narrow(const wchar_t* text);
