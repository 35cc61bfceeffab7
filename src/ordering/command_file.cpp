/*
 * Starts another program and hands it a text through a temporary file named on its command line.
 * The program path is checked first, then the file is written, the command line built and the
 * process created. A failure after the file was written deletes it; after a successful start it
 * stays for the new program.
 */
#include "ordering/command_file.h"

#include <windows.h>

#include "config/trace_scope.h"
#include "config/win_handles.h"

namespace {

constexpr wchar_t kPrefix[] = L"K_V";

// A quote would end the quoted argument early and let the rest be read as further arguments.
bool HasQuoteOrBreak(const std::wstring& text) {
    return text.find_first_of(L"\"\r\n") != std::wstring::npos;
}

}  // namespace

std::wstring WriteCommandFile(const std::wstring& text) {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // A length above MAX_PATH is the size needed, and the folder was not filled in.
    if (length == 0 || length > MAX_PATH) return {};
    wchar_t path[MAX_PATH] = {};
    // With 0 as the number the system picks a free name and creates the empty file, so later
    // failures must delete it.
    if (GetTempFileNameW(folder, kPrefix, 0, path) == 0) return {};
    UniqueFile file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr));
    // The terminating null is written too: "ab" takes 6 bytes.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), text.c_str(), bytes, &written, nullptr) ||
        written != bytes) {
        // The file is not shared for deletion, so it must be closed first.
        file.reset();
        DeleteFileW(path);
        return {};
    }
    return path;
}

std::wstring CommandFileCommandLine(const std::wstring& programPath, const std::wstring& filePath) {
    if (programPath.empty() || HasQuoteOrBreak(programPath) || HasQuoteOrBreak(filePath)) {
        return {};
    }
    return L"\"" + programPath + L"\" /FU \"" + filePath + L"\"";
}

int StartWithCommandFile(const std::wstring& programPath, const std::wstring& text,
                         TraceScope& trace) {
    // Tries the program path with a dummy file name, so that a refused one leaves no file behind.
    if (CommandFileCommandLine(programPath, L"x").empty()) {
        trace.Write(L"program path refused : %ls\n", programPath.c_str());
        return 0;
    }
    const std::wstring filePath = WriteCommandFile(text);
    if (filePath.empty()) {
        trace.Write(L"command file not written\n");
        return 0;
    }
    std::wstring cmdLine = CommandFileCommandLine(programPath, filePath);
    if (cmdLine.empty()) {
        DeleteFileW(filePath.c_str());
        return 0;
    }
    trace.Write(L"CmdLine = %ls\n", cmdLine.c_str());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may modify the command line, hence the writable buffer.
    if (!CreateProcessW(programPath.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        trace.Write(L"CreateProcess failed : %lu\n", GetLastError());
        DeleteFileW(filePath.c_str());
        return 0;
    }
    // Closing the handles does not end the process; nobody waits for it.
    UniqueHandle process(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    return 1;
}
