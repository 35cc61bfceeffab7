// Stand-in of the communication library's setup program qxapiset.exe, as far as the agent
// switch goes: "/Act=Ch /QXP=A:NC /Ret=WM:<window>;<message> /Agt=On|Off". Records the call and
// answers the window with (message, 0, result).
#include <windows.h>

#include <cwchar>

#include "standin.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::vector<StandinOption> options = ParseStandinOptions(StandinArguments(), false);
    AppendStandinRecord(L"QXAPISET", StandinArguments(), options);

    wchar_t text[32] = {};
    int delay = 0;
    if (GetEnvironmentVariableW(L"KV_AGENTSET_DELAY_MS", text, 32) > 0) delay = _wtoi(text);
    int result = 0;
    if (GetEnvironmentVariableW(L"KV_AGENTSET_RESULT", text, 32) > 0) result = _wtoi(text);
    if (delay > 0) Sleep(static_cast<DWORD>(delay));

    const std::wstring ret = FindStandinOption(options, L"Ret");  // "WM:<hwnd>;<msg>", hex
    if (ret.rfind(L"WM:", 0) != 0) return 1;
    wchar_t* end = nullptr;
    const unsigned long long window = wcstoull(ret.c_str() + 3, &end, 16);
    if (end == nullptr || *end != L';') return 1;
    const unsigned long message = wcstoul(end + 1, nullptr, 16);
    PostMessageW(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(window)), message, 0, result);
    return 0;
}
