/*
 * Constructing an answerer puts it on top of a per-thread chain and installs the hook. The hook
 * procedure receives no object, so it finds the newest answerer through t_current. Nested
 * answerers must therefore end in reverse order, on the thread that made them.
 */
#include "support/dialog_answerer.h"

#include <algorithm>

namespace {
thread_local ScopedDialogAnswerer* t_current = nullptr;
}

ScopedDialogAnswerer::ScopedDialogAnswerer(WORD command) : m_command(command) {
    m_previous = t_current;
    t_current = this;
    m_hook = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
}

ScopedDialogAnswerer::~ScopedDialogAnswerer() {
    if (m_hook != nullptr) UnhookWindowsHookEx(m_hook);
    t_current = m_previous;
}

LRESULT CALLBACK ScopedDialogAnswerer::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    ScopedDialogAnswerer* self = t_current;
    if (code == HCBT_ACTIVATE && self != nullptr) {
        auto hwnd = reinterpret_cast<HWND>(wParam);
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        const bool seen = std::find(self->m_windows.begin(), self->m_windows.end(), hwnd) !=
                          self->m_windows.end();
        // A busy desktop can activate a dialog again before it has taken its answer.
        if (wcscmp(cls, L"#32770") == 0 && !seen) {
            // Recorded before the hook chain continues: an outer answerer's hook also resolves to
            // the newest object and then finds the window already seen.
            self->m_windows.push_back(hwnd);
            wchar_t caption[256] = {};
            GetWindowTextW(hwnd, caption, 256);
            self->m_answered.emplace_back(caption);
            PostMessageW(hwnd, WM_COMMAND, self->m_command, 0);
        }
    }
    return CallNextHookEx(self != nullptr ? self->m_hook : nullptr, code, wParam, lParam);
}
