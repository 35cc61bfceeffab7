// Stand-in of the ordering program: takes its command file, holds the printer's ordering mutex
// while it runs, marks the offered border as shown, and records what it got.
#include <windows.h>

#include <string>

#include "ordering/ink_order_rules.h"
#include "standin_common.h"

namespace {

constexpr wchar_t kTargetList[] = L"Software\\KORVA\\VRO3\\VROData\\KVLTarget";

// Path of the printer's per-user key; empty when the printer has none.
std::wstring FindTargetKey(const std::wstring& printer) {
    HKEY list = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kTargetList, 0, KEY_READ, &list) != ERROR_SUCCESS)
        return {};
    std::wstring found;
    wchar_t sub[64];
    for (DWORD i = 0; found.empty(); ++i) {
        DWORD length = 64;
        if (RegEnumKeyExW(list, i, sub, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        wchar_t name[260] = {};
        DWORD size = sizeof(name) - sizeof(wchar_t);
        if (RegGetValueW(list, sub, L"Name", RRF_RT_REG_SZ, nullptr, name, &size) ==
                ERROR_SUCCESS &&
            lstrcmpiW(name, printer.c_str()) == 0) {
            found = std::wstring(kTargetList) + L"\\" + sub;
        }
    }
    RegCloseKey(list);
    return found;
}

BorderLines DriverBorderLines(const std::wstring& driver) {
    const std::wstring path = L"software\\KORVA\\" + driver + L" IO_URL";
    wchar_t text[261] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), L"BorderLine", RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS ||
        text[0] == L'\0') {
        return kDefaultBorderLines;
    }
    return ParseBorderLines(text);
}

// The offer for a border is shown once: the next border down becomes the printer's order level,
// so that the next offer waits until the ink falls below it.
void MarkOffered(const std::wstring& userKey, const std::wstring& driver,
                 const std::wstring& code) {
    const BorderLines borders = DriverBorderLines(driver);
    static constexpr const wchar_t* kCodes[] = {L"AUTO20", L"AUTO10", L"AUTO05", L"AUTO00"};
    for (size_t i = 0; i < 4; ++i) {
        if (code != kCodes[i]) continue;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userKey.c_str(), 0, KEY_SET_VALUE, &key) !=
            ERROR_SUCCESS) {
            return;
        }
        for (int n = 1; n <= 4; ++n) {
            const std::wstring name = L"InkOrderLevel_" + std::to_wstring(n);
            const DWORD value = borders[i < 3 ? i + 1 : 3];
            RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof(value));
        }
        RegCloseKey(key);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const std::wstring commandLine = GetCommandLineW();
    const std::wstring file = CommandFileArgument(commandLine);
    const std::wstring text = ReadCommandFile(file);
    const std::wstring printer = OptionValue(text, L"/P");
    const std::wstring userKey = FindTargetKey(printer);
    const std::wstring own = OwnPath();
    HANDLE mutex = nullptr;
    if (const auto name = OrderProgramMutexName(userKey, own); name && !userKey.empty()) {
        mutex = CreateMutexW(nullptr, TRUE, name->c_str());
    }
    if (!userKey.empty()) MarkOffered(userKey, OptionValue(text, L"/D"), OptionValue(text, L"/T"));
    AppendStandInLog(L"[order]\nprogram=" + own + L"\ncmdline=" + commandLine + L"\nfile=" + file +
                     L"\n" + text + L"[end]\n");
    DeleteFileW(file.c_str());
    HoldAsConfigured();
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}
