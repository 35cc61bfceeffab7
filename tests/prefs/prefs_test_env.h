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
    // Waits up to ten seconds until the records contain the text.
    bool WaitFor(const std::wstring& text) const;

  private:
    std::wstring m_strPath;
};

// Runs a script once on the first dialog activated on this thread whose caption starts with
// the prefix (a thread-local CBT hook); the script then ends the dialog itself.
class DialogScript {
  public:
    DialogScript(std::wstring captionPrefix, std::function<void(HWND)> script);
    ~DialogScript();
    bool Ran() const { return m_bRan; }

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook = nullptr;
    std::wstring m_strPrefix;
    std::function<void(HWND)> m_Script;
    bool m_bRan = false;
};

std::wstring ReadUtf16(const std::wstring& path);
