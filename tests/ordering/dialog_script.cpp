#include "dialog_script.h"

#include <algorithm>
#include <vector>

namespace {
thread_local ScopedDialogScript* t_current = nullptr;
thread_local std::vector<HWND> t_seen;
thread_local HWND t_pending = nullptr;
}  // namespace

// Activation comes while the dialog is still being set up; the script runs once the dialog's
// loop is going.
void CALLBACK ScopedDialogScript::Fire(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND dialog = t_pending;
    t_pending = nullptr;
    if (t_current != nullptr && dialog != nullptr && IsWindow(dialog)) t_current->m_script(dialog);
}

ScopedDialogScript::ScopedDialogScript(std::function<void(HWND)> script)
    : m_script(std::move(script)) {
    t_current = this;
    m_hook = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
}

ScopedDialogScript::~ScopedDialogScript() {
    if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
    t_current = nullptr;
    t_seen.clear();
    t_pending = nullptr;
}

LRESULT CALLBACK ScopedDialogScript::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && t_current != nullptr) {
        auto hwnd = reinterpret_cast<HWND>(wParam);
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        // A dialog may be activated more than once (again while it closes, on a busy desktop);
        // it is scripted once.
        const bool seen = std::find(t_seen.begin(), t_seen.end(), hwnd) != t_seen.end();
        if (lstrcmpW(cls, L"#32770") == 0 && !seen) {
            t_seen.push_back(hwnd);
            ++t_current->m_nCount;
            t_pending = hwnd;
            SetTimer(nullptr, 0, 20, Fire);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
