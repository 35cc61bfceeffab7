// Starting a sibling program of the package with its options in a command file: a temporary
// UTF-16 text with the "K_V" prefix, handed over as /FU "file". The started program owns the
// file; a start that fails removes it again.
#pragma once

#include <string>

class TraceScope;

// Writes the text with its terminating zero to a new temporary file; empty on failure.
std::wstring WriteCommandFile(const std::wstring& text);

// The program path quoted, /FU and the command file quoted; empty when a path could leave its
// quotes.
std::wstring CommandFileCommandLine(const std::wstring& programPath, const std::wstring& filePath);

// Writes the command file and starts the program with it (the program path is also given as
// the application name, so that a path with blanks starts exactly that program). 1 when the
// program started, 0 otherwise; the file is left only for a started program.
int StartWithCommandFile(const std::wstring& programPath, const std::wstring& text,
                         TraceScope& trace);
