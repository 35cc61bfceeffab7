/*
 * Turns slash-style options from the process command line and from a UTF-16 command file into an
 * ordered list of name and value pairs, and appends such a list to a log as one text record.
 * StandinOptionsWithFile drives the reading: it parses the command line, looks up FU in the
 * result, then parses the named file in line mode and adds its options behind. Nothing is kept
 * between calls, so the caller hands the list to AppendStandinRecord itself.
 */
#include "standin.h"

#include <windows.h>

#include <cwctype>

namespace {
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

size_t LineEnd(const std::wstring& text, size_t from) {
    const size_t end = text.find(L'\n', from);
    return end == std::wstring::npos ? text.size() : end;
}
}  // namespace

std::vector<StandinOption> ParseStandinOptions(const std::wstring& text, bool lineMode) {
    std::vector<StandinOption> options;
    size_t pos = 0;
    while ((pos = text.find(L'/', pos)) != std::wstring::npos) {
        size_t at = pos + 1;
        StandinOption option;
        while (at < text.size() && std::iswalpha(text[at])) option.strName += text[at++];
        if (option.strName.empty()) {
            // at is already past this slash, so the scan moves on; in "//P" the second slash is
            // tried next.
            pos = at;
            continue;
        }
        size_t length = 0;
        bool counted = false;
        while (at < text.size() && std::iswdigit(text[at])) {
            length = length * 10 + static_cast<size_t>(text[at++] - L'0');
            counted = true;
        }
        if (at < text.size() && text[at] == L'=') {
            const size_t end = text.find_first_of(L" \n", at + 1);
            option.strValue = text.substr(at + 1, end == std::wstring::npos ? end : end - at - 1);
            at = end == std::wstring::npos ? text.size() : end;
        } else {
            // quote runs ahead while at stays put, so a switch without a quoted value resumes
            // right behind its name. Line breaks are not skipped, so a quote on the next line is
            // not taken as the value.
            size_t quote = at;
            while (quote < text.size() && text[quote] == L' ') ++quote;
            if (quote < text.size() && text[quote] == L'"') {
                size_t close = std::wstring::npos;
                if (counted) {
                    // In /P4 "Name" the opening quote is at 4, so the closing one must be at 4 + 1
                    // + 4 = 9. If it is not, the value stays empty.
                    close = quote + 1 + length;
                    if (close >= text.size() || text[close] != L'"') close = std::wstring::npos;
                } else if (lineMode) {
                    const size_t end = LineEnd(text, quote);
                    // Searching back from the line end lets a value contain quotes itself. If the
                    // search meets just the opening quote, the option has no value.
                    close = text.rfind(L'"', end == 0 ? 0 : end - 1);
                    if (close <= quote) close = std::wstring::npos;
                } else {
                    close = text.find(L'"', quote + 1);
                }
                if (close != std::wstring::npos) {
                    option.strValue = text.substr(quote + 1, close - quote - 1);
                    // Resuming behind the closing quote keeps slashes inside the value from
                    // starting new options.
                    at = close + 1;
                }
            }
        }
        options.push_back(option);
        pos = at;
    }
    return options;
}

std::wstring FindStandinOption(const std::vector<StandinOption>& options, const wchar_t* name) {
    for (const StandinOption& option : options) {
        // The first match wins, and a switch without a value gives the same empty result as a
        // missing option.
        if (_wcsicmp(option.strName.c_str(), name) == 0) return option.strValue;
    }
    return {};
}

std::wstring ReadUtf16File(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::wstring text;
    wchar_t chunk[512];
    DWORD read = 0;
    // A read of zero bytes marks the end of the file; a single leftover byte, which is no whole
    // character, also ends the loop.
    while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read >= sizeof(wchar_t)) {
        text.append(chunk, read / sizeof(wchar_t));
    }
    CloseHandle(file);
    return text.substr(0, text.find(L'\0'));
}

void AppendStandinRecord(const wchar_t* program, const std::wstring& commandLine,
                         const std::vector<StandinOption>& options) {
    wchar_t logPath[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KV_STANDIN_LOG", logPath, MAX_PATH) == 0) return;
    std::wstring record = L"[" + std::wstring(program) + L"]\ncmdline=" + commandLine + L"\n";
    for (const StandinOption& option : options) {
        record += option.strName + L"=" + option.strValue + L"\n";
    }
    const std::string bytes = Utf8(record);
    // One appending write per record, so that records of parallel programs never interleave.
    HANDLE file = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Cuts the raw line instead of using split arguments, because the parser needs the quotes. The
// blank before the first option stays, which is harmless as the parser searches for slashes.
std::wstring StandinArguments() {
    const std::wstring line = GetCommandLineW();
    size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        const size_t close = line.find(L'"', 1);
        at = close == std::wstring::npos ? line.size() : close + 1;
    } else {
        at = line.find(L' ');
        if (at == std::wstring::npos) at = line.size();
    }
    return line.substr(at);
}

std::vector<StandinOption> StandinOptionsWithFile(std::wstring* commandFile) {
    std::vector<StandinOption> options = ParseStandinOptions(StandinArguments(), false);
    const std::wstring file = FindStandinOption(options, L"FU");
    if (!file.empty()) {
        std::vector<StandinOption> more = ParseStandinOptions(ReadUtf16File(file), true);
        // Command-line options stay in front, so FindStandinOption prefers them to those of the
        // file. An FU inside the file is not followed.
        options.insert(options.end(), more.begin(), more.end());
    }
    if (commandFile != nullptr) *commandFile = file;
    return options;
}
