// Small helpers shared by the tests.
#pragma once

#include <windows.h>

#include <string>

// Folder of the running test executable (the build's bin folder), with a trailing backslash.
std::wstring TestBinDir();
// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// The library's trace log path in this prefix.
std::wstring TraceLogPath();
// The trace log's text without its byte-order mark; empty when there is none.
std::wstring ReadTraceLog();
