// Stand-in of the printer's utility module: answers from a script and records every call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "status/utility_defs.h"

namespace {

std::wstring EnvPath(const wchar_t* name) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    // On success the length excludes the terminating zero; for a too small buffer it is the size
    // needed, which is at least MAX_PATH. A path that does not fit therefore counts as unset.
    return length > 0 && length < MAX_PATH ? std::wstring(buffer) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of zero as an error, so empty text must not reach it.
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // At least one other character exists here, so the second search succeeds. For " a b " first
    // is 1 and the last position 3, giving 3 - 1 + 1 = 3 characters.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The scripted answer for name; fallback when the script does not give one.
int Scripted(const std::string& name, int fallback) {
    // The script is read afresh on every call, so a change to it takes effect with the next call.
    const std::wstring path = EnvPath(L"KVUTL_SCRIPT");
    if (path.empty()) return fallback;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return fallback;
    int result = fallback;
    char line[256];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        // Trimming also removes the carriage return, which binary mode leaves in the line.
        const std::string text = Trim(line);
        const size_t equals = text.find('=');
        if (text.empty() || text[0] == '#' || equals == std::string::npos) continue;
        if (Trim(text.substr(0, equals)) == name) {
            // The loop goes on after a match, so the last line for a name wins. atoi makes 0 of a
            // value that does not start with a number.
            result = std::atoi(Trim(text.substr(equals + 1)).c_str());
        }
    }
    std::fclose(file);
    return result;
}

void Record(const std::string& call, int result) {
    const std::wstring path = EnvPath(L"KVUTL_LOG");
    if (path.empty()) return;
    // Opening and closing the log for each call puts the line into the file before the exported
    // function returns.
    if (FILE* file = _wfopen(path.c_str(), L"ab")) {
        std::fprintf(file, "%s -> %d\n", call.c_str(), result);
        std::fclose(file);
    }
}

std::string Text(const wchar_t* s) {
    // A null pointer is logged as (null), which keeps it apart from an empty string.
    return s != nullptr ? Utf8(s) : std::string("(null)");
}

std::string Names(const wchar_t* printer, const wchar_t* driver, const wchar_t* port,
                  const wchar_t* model) {
    return Text(printer) + ", " + Text(driver) + ", " + Text(port) + ", " + Text(model);
}

// Without a script entry the result is 1. The arguments go to the log and have no influence on the
// answer.
int Answer(const char* name, const std::string& arguments) {
    const int result = Scripted(name, 1);
    Record(std::string(name) + "(" + arguments + ")", result);
    return result;
}

}  // namespace

extern "C" {

__declspec(dllexport) int UtIsSupportTypeW(const wchar_t* printer, const wchar_t* driver,
                                           int type) {
    const std::string name = "UtIsSupportTypeW." + std::to_string(type);
    // An entry for the type beats the general one, which in turn beats 1. With UtIsSupportTypeW=0
    // and UtIsSupportTypeW.3=1 in the script, type 3 gives 1 and other types without their own
    // entry give 0. The log line names the plain function with the type as an argument, so Answer
    // does not fit here.
    const int result = Scripted(name, Scripted("UtIsSupportTypeW", 1));
    Record("UtIsSupportTypeW(" + Text(printer) + ", " + Text(driver) + ", " + std::to_string(type) +
               ")",
           result);
    return result;
}

__declspec(dllexport) int UtInkReplacementW(const wchar_t* printer, const wchar_t* driver,
                                            const wchar_t* port, const wchar_t* model) {
    return Answer("UtInkReplacementW", Names(printer, driver, port, model));
}

__declspec(dllexport) int UtSetupfromVroW(const wchar_t* printer, const wchar_t* driver,
                                          const wchar_t* port, const wchar_t* model) {
    return Answer("UtSetupfromVroW", Names(printer, driver, port, model));
}

__declspec(dllexport) int WndInkReplacementW(const wchar_t* printer, const wchar_t* driver,
                                             const wchar_t* port, const wchar_t* model,
                                             uint16_t windowParam) {
    // The window parameter is logged behind the four names.
    return Answer("WndInkReplacementW",
                  Names(printer, driver, port, model) + ", " + std::to_string(windowParam));
}

__declspec(dllexport) int WndMethodPaperJamW(const wchar_t* printer, const wchar_t* driver,
                                             const wchar_t* port, const wchar_t* model) {
    return Answer("WndMethodPaperJamW", Names(printer, driver, port, model));
}
}

// The exports match the signatures the library calls through.
[[maybe_unused]] constexpr PFN_UtIsSupportTypeW kSupport = &UtIsSupportTypeW;
// A parameter or return type that differs from the pointer type stops the build here.
[[maybe_unused]] constexpr PFN_UtInkReplacementW kInkUtility = &UtInkReplacementW;
[[maybe_unused]] constexpr PFN_UtSetupfromVroW kSetup = &UtSetupfromVroW;
[[maybe_unused]] constexpr PFN_WndInkReplacementW kInkWindow = &WndInkReplacementW;
[[maybe_unused]] constexpr PFN_WndMethodPaperJamW kPaperJam = &WndMethodPaperJamW;
