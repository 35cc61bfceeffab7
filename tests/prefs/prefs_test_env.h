// Fixtures of the preferences tests: the stand-ins' record file and a dialog script.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Points KV_STANDIN_LOG of this process (and so of the programs it starts) at a fresh file.
class StandinLog {
  public:
    StandinLog();
    ~StandinLog();
    // The records so far, UTF-8 converted.
    std::wstring Text() const;
    // Waits up to ten seconds until the records contain the text (at least `count` times).
    bool WaitFor(const std::wstring& text, int count = 1) const;

  private:
    std::wstring m_strPath;
};

// Runs a script once on the first dialog activated on this thread whose caption starts with
// the prefix (a thread-local CBT hook); the script then ends the dialog itself. Activation
// comes while the dialog is still being set up, before its caption is final: the script runs
// from a thread timer once the dialog's own loop is going.
class DialogScript {
  public:
    DialogScript(std::wstring captionPrefix, std::function<void(HWND)> script);
    ~DialogScript();
    bool Ran() const { return m_bRan; }

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD);
    HHOOK m_hook = nullptr;
    HWND m_hPending = nullptr;
    std::wstring m_strPrefix;
    std::function<void(HWND)> m_Script;
    bool m_bRan = false;
};

std::wstring ReadUtf16(const std::wstring& path);
