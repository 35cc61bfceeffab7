// Command lines, Run values and option texts of the tray and launcher programs. Plain C++.
// Every program path is quoted: an unquoted path with a blank would start another program.
#pragma once

#include <optional>
#include <string>

// Longest command line or Run value the library starts or stores, in characters.
inline constexpr size_t kMaxCommandLineChars = 520;

// "program" /FU "file"
std::wstring FuCommandLine(const std::wstring& program, const std::wstring& file);
// "program" /FU "file" /EF "HKCU": the Run value of a printer.
std::wstring RunValueText(const std::wstring& program, const std::wstring& file);
// The options on the command line itself, for when no command file could be written.
std::wstring DirectTrayCommandLine(const std::wstring& program, const std::wstring& printer,
                                   const std::wstring& port, const std::wstring& model,
                                   bool trayEnabled);
// option + length + blank + quoted value ("/P4 \"Name\""): the value may hold quotes itself.
std::wstring LengthPrefixedOption(const wchar_t* option, const std::wstring& value);
// Command file text of the installer's tray start; /R when the tray value is 0.
std::wstring ExecuteIconText(const std::wstring& printer, const std::wstring& model,
                             int trayEnabledValue);
// Command file text of the installer's Run value.
std::wstring InstallerStartupText(const std::wstring& printer, const std::wstring& port,
                                  const std::wstring& model);
// Parameter text of the entry-icon dialog for the launcher.
std::wstring EntryIconParamText(const std::wstring& printer);

// The quoted path after "/FU" or "/F" in a Run value; empty when there is none.
std::wstring CommandFileInRunValue(const std::wstring& value);
// True when the file name (path allowed) has the form of the library's temporary files:
// "K_V" at the start and ".tmp" at the end, letter case ignored.
bool HasCommandFileName(const std::wstring& path);

// The part before the first comma, with one trailing blank or control character dropped.
std::wstring SplitPrinterFriendlyName(const std::wstring& name);
