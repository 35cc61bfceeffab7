// Stands in for the package's launcher: writes its command line and the parameter file it was
// given to the file named by KV_DETAIL_LAUNCH_LOG, then deletes the parameter file it owns.
#include <windows.h>

#include <string>

int wmain() {
    wchar_t log[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KV_DETAIL_LAUNCH_LOG", log, MAX_PATH) == 0) return 1;
    const std::wstring line = GetCommandLineW();
    std::wstring out = line + L"\n";
    const size_t open = line.rfind(L"/FU \"");
    if (open != std::wstring::npos) {
        const std::wstring param = line.substr(open + 5, line.size() - open - 6);
        HANDLE f = CreateFileW(param.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            wchar_t text[512] = {};
            DWORD read = 0;
            ReadFile(f, text, sizeof(text) - sizeof(wchar_t), &read, nullptr);
            CloseHandle(f);
            out += L"bytes=" + std::to_wstring(read) + L"\n" + std::wstring(text, read / 2);
            DeleteFileW(param.c_str());
        }
    }
    HANDLE f = CreateFileW(log, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    DWORD done = 0;
    WriteFile(f, out.data(), static_cast<DWORD>(out.size() * sizeof(wchar_t)), &done, nullptr);
    CloseHandle(f);
    return 0;
}
