// Stand-in of the ink monitor program: takes its command file, holds the printer-and-ink mutex
// while it runs and records what it got.
#include <windows.h>

#include <string>

#include "ordering/ink_order_rules.h"
#include "standin_common.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const std::wstring commandLine = GetCommandLineW();
    const std::wstring file = CommandFileArgument(commandLine);
    const std::wstring text = ReadCommandFile(file);
    const std::wstring printer = OptionValue(text, L"/p");
    const int ink = _wtoi(OptionValue(text, L"/X").c_str());
    HANDLE mutex = nullptr;
    if (!printer.empty())
        mutex = CreateMutexW(nullptr, TRUE, InkMonitorMutexName(printer, ink).c_str());
    AppendStandInLog(L"[inkmonitor]\nprogram=" + OwnPath() + L"\ncmdline=" + commandLine +
                     L"\nfile=" + file + L"\n" + text + L"[end]\n");
    DeleteFileW(file.c_str());
    HoldAsConfigured();
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}
