/*
 * Hooks window activation on the current thread, records the caption of each dialog it sees and
 * posts the chosen command to it, with the innermost living object doing the answering.
 */
#include "support/dialog_answerer.h"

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
        if (wcscmp(cls, L"#32770") == 0) {
            wchar_t caption[256] = {};
            GetWindowTextW(hwnd, caption, 256);
            self->m_answered.emplace_back(caption);
            // Posted, not sent, so the activation finishes first and the dialog handles the
            // command from its own message loop.
            PostMessageW(hwnd, WM_COMMAND, self->m_command, 0);
        }
    }
    return CallNextHookEx(self != nullptr ? self->m_hook : nullptr, code, wParam, lParam);
}
