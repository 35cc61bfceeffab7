// Answers message boxes and modal dialogs that a test does not drive itself: a thread-local
// CBT hook posts a command to every dialog-class window activated on this thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ScopedDialogAnswerer {
  public:
    // `command` is posted as WM_COMMAND (IDOK, IDCANCEL, IDYES, ...).
    explicit ScopedDialogAnswerer(WORD command = IDOK);
    ~ScopedDialogAnswerer();
    ScopedDialogAnswerer(const ScopedDialogAnswerer&) = delete;
    ScopedDialogAnswerer& operator=(const ScopedDialogAnswerer&) = delete;

    // Captions of the windows answered so far, in order.
    const std::vector<std::wstring>& Answered() const { return m_answered; }

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);

    HHOOK m_hook = nullptr;
    WORD m_command;
    std::vector<std::wstring> m_answered;
    std::vector<HWND> m_windows;  // each window is answered once, however often it activates
    ScopedDialogAnswerer* m_previous = nullptr;
};
