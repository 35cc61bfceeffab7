/*
 * Shows the help for a context number, choosing between the HTML viewer, loaded on first use, and
 * WinHelp by the kind of help file.
 */
#include "prefs/help_viewer.h"

#include <cwchar>

#include "config/res_string.h"
#include "config/win_handles.h"

namespace {
constexpr UINT kHhDisplayTopic = 0x0000;  // HH_DISPLAY_TOPIC
using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

HtmlHelpFn HtmlHelpViewer() {
    // The viewer stays loaded for the process: its windows outlive the call.
    static UniqueModule viewer(LoadLibraryW(L"hhctrl.ocx"));
    return viewer ? ModuleProc<HtmlHelpFn>(viewer.get(), "HtmlHelpW") : nullptr;
}
}  // namespace

void ShowHelpContext(HWND owner, const std::wstring& helpFile, DWORD context) {
    if (helpFile.empty() || context == 0) return;
    if (IsHelpFile(helpFile.c_str()) == 1) {
        wchar_t topic[MAX_PATH * 2] = {};
        swprintf(topic, MAX_PATH * 2, L"%ls::HTML\\0X%04X.htm>%ls", helpFile.c_str(),
                 static_cast<unsigned>(context), L"VroHH_Context");
        if (HtmlHelpFn viewer = HtmlHelpViewer()) viewer(owner, topic, kHhDisplayTopic, 0);
        return;
    }
    WinHelpW(owner, helpFile.c_str(), HELP_CONTEXT, context);
}
