// Second process for the window table tests: registers a window of its own, reports the result
// and the handles in a file, and keeps its window alive until the test signals it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "config/window_table.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) return 2;  // section key kind report-file event
    HWND own =
        CreateWindowExW(0, L"STATIC", L"peer", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND other = nullptr;
    HANDLE section = nullptr;
    const int result =
        CWindowTable::Register(argv[1], argv[2], _wtoi(argv[3]), own, &other, &section);
    // Written beside and renamed into place: the test sees no report or a whole one.
    const std::wstring partial = std::wstring(argv[4]) + L".part";
    FILE* report = _wfopen(partial.c_str(), L"w");
    if (report != nullptr) {
        std::fprintf(report, "%d %llu %llu\n", result,
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(own)),
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(other)));
        if (std::fclose(report) == 0) {
            MoveFileExW(partial.c_str(), argv[4], MOVEFILE_REPLACE_EXISTING);
        }
    }
    HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, argv[5]);
    if (done != nullptr) {
        WaitForSingleObject(done, 30000);
        CloseHandle(done);
    }
    DestroyWindow(own);
    if (section != nullptr) CloseHandle(section);
    return 0;
}
