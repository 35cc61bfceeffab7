// What the stand-in sibling programs share: reading their options (plain and length-prefixed
// forms, on the command line or in a /FU command file) and recording them for tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct StandinOption {
    std::wstring strName;   // "P", "FU", "TD", "Act", ...
    std::wstring strValue;  // empty for a switch
};

// Options of a text. "/P4 \"Name\"" takes exactly four characters between the quotes; "/P
// \"Name\"" takes the text up to the next quote, or in a command file (lineMode) up to the last
// quote of its line; "/Act=Ch" takes the text up to the next blank.
std::vector<StandinOption> ParseStandinOptions(const std::wstring& text, bool lineMode);

// The value of the first option of that name (letter case ignored); empty when missing.
std::wstring FindStandinOption(const std::vector<StandinOption>& options, const wchar_t* name);

// A UTF-16 file without byte-order mark, up to its first zero.
std::wstring ReadUtf16File(const std::wstring& path);

// Appends one record to the file named by KV_STANDIN_LOG (UTF-8): "[program]", the command
// line, then one "name=value" line per option. Nothing happens without the variable.
void AppendStandinRecord(const wchar_t* program, const std::wstring& commandLine,
                         const std::vector<StandinOption>& options);

// The command line after the program's own name.
std::wstring StandinArguments();
// The options of the command line and, when it names one with /FU, of that command file.
std::vector<StandinOption> StandinOptionsWithFile(std::wstring* commandFile);
