// What the package's started programs share: the command file named by /FU, its options, and
// the log a test reads.
#pragma once

#include <windows.h>

#include <string>

// The path after /FU in the command line (quoted or not); empty when none.
std::wstring CommandFileArgument(const std::wstring& commandLine);
// The UTF-16 text of the command file without its terminating zero.
std::wstring ReadCommandFile(const std::wstring& path);
// The value of an option line such as ` /P "name"` or ` /p"name"`; empty when absent.
std::wstring OptionValue(const std::wstring& text, const std::wstring& option);
// This program's own path.
std::wstring OwnPath();
// Appends an entry to the file named by KV_STANDIN_LOG (UTF-8); nothing when unset.
void AppendStandInLog(const std::wstring& entry);
// Waits KV_STANDIN_HOLD_MS milliseconds (default 0).
void HoldAsConfigured();
