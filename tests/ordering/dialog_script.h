// Drives dialogs that a call opens modally on this thread: a thread-local CBT hook hands every
// dialog-class window to the script when it is activated; the script posts what a user would
// do (clicks, commands).
#pragma once

#include <windows.h>

#include <functional>

class ScopedDialogScript {
  public:
    explicit ScopedDialogScript(std::function<void(HWND)> script);
    ~ScopedDialogScript();
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;
    int Count() const { return m_nCount; }

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD);
    HHOOK m_hook = nullptr;
    std::function<void(HWND)> m_script;
    int m_nCount = 0;
};
