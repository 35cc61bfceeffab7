/*
 * Carries a started program from its command line to its log entry. The path cut out by
 * CommandFileArgument goes to ReadCommandFile, and the text read there is what OptionValue
 * searches. Absent input comes back as an empty string rather than an error, so callers test for
 * emptiness. Logging and holding are controlled by environment variables and do nothing when these
 * are unset.
 */
#include "standin_common.h"

#include <vector>

std::wstring CommandFileArgument(const std::wstring& commandLine) {
    const size_t at = commandLine.find(L"/FU");
    if (at == std::wstring::npos) return {};
    size_t i = at + 3;
    while (i < commandLine.size() && commandLine[i] == L' ') ++i;
    if (i < commandLine.size() && commandLine[i] == L'"') {
        const size_t end = commandLine.find(L'"', i + 1);
        // Without a closing quote the rest of the line is taken. A quoted path may contain spaces:
        // /FU "C:\a b.txt" gives C:\a b.txt.
        return commandLine.substr(i + 1, end == std::wstring::npos ? end : end - i - 1);
    }
    const size_t end = commandLine.find(L' ', i);
    return commandLine.substr(i, end == std::wstring::npos ? end : end - i);
}

std::wstring ReadCommandFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    // The size in bytes is halved to characters, plus one spare: a 10-byte file gets 6 elements,
    // of which at most 5 are read.
    std::vector<wchar_t> buffer(GetFileSize(file, nullptr) / sizeof(wchar_t) + 1, L'\0');
    DWORD read = 0;
    ReadFile(file, buffer.data(), static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t)), &read,
             nullptr);
    CloseHandle(file);
    std::wstring text(buffer.data(), read / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

std::wstring OptionValue(const std::wstring& text, const std::wstring& option) {
    size_t at = 0;
    while ((at = text.find(option, at)) != std::wstring::npos) {
        // An option counts only at the start of the text or after a newline or space, so the same
        // letters inside a word are passed over. Case matters: /P does not match /p.
        const bool lineStart = at == 0 || text[at - 1] == L'\n' || text[at - 1] == L' ';
        size_t i = at + option.size();
        if (i < text.size() && text[i] == L' ') ++i;
        if (lineStart && i < text.size() && text[i] == L'"') {
            const size_t end = text.find(L'"', i + 1);
            if (end != std::wstring::npos) return text.substr(i + 1, end - i - 1);
        }
        at += option.size();
    }
    return {};
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

void AppendStandInLog(const std::wstring& entry) {
    wchar_t path[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KV_STANDIN_LOG", path, MAX_PATH) == 0) return;
    // The first call only measures. The explicit length leaves the terminator out of the count, so
    // no zero byte reaches the log.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, entry.c_str(), static_cast<int>(entry.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, entry.c_str(), static_cast<int>(entry.size()), utf8.data(),
                        bytes, nullptr, nullptr);
    // Several programs may append at once: retry while another holds the file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Share mode 0 makes this open fail while another program has the file open. After 100
        // tries 10 ms apart, about a second, the entry is dropped.
        HANDLE file = CreateFileW(path, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
            CloseHandle(file);
            return;
        }
        Sleep(10);
    }
}

void HoldAsConfigured() {
    wchar_t value[32] = {};
    if (GetEnvironmentVariableW(L"KV_STANDIN_HOLD_MS", value, 32) == 0) return;
    // Text that is not a number converts to 0, which means no wait.
    const long ms = wcstol(value, nullptr, 10);
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}
