// A printer with spooler jobs, a stand-in job script with its log, and a notice window owned
// by the test thread, for the progress meter's tests.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "window/progress_meter.h"

struct NoticeMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class ProgressTestEnv {
  public:
    ProgressTestEnv();
    ~ProgressTestEnv();

    // Local printer of this test process ("KvPm" + process id).
    const std::wstring& Printer() const { return m_strPrinter; }
    // A new spooler job on the printer.
    DWORD StartJob(const wchar_t* document);

    // Writes the stand-in's script; the module finds it and its log through the environment.
    void WriteScript(const std::string& text);
    const std::wstring& ScriptPath() const { return m_strScript; }
    const std::wstring& LogPath() const { return m_strLog; }
    std::string Log() const;
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    HWND NoticeWindow() const { return m_hNotice; }
    // Copies the meter's record at every status message.
    void WatchMeter(CProgressMeter* meter);
    const std::vector<NoticeMessage>& Messages() const;
    size_t CountMessages(UINT msg) const;
    const PMJobRecord& LastRecord() const;

    // Pumps this thread's messages until done() holds; false after the bound.
    static bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 60000);

  private:
    std::wstring m_strPrinter;
    std::wstring m_strScript;
    std::wstring m_strLog;
    HANDLE m_hPrinter = nullptr;
    HWND m_hNotice = nullptr;
    CProgressMeter* m_pMeter = nullptr;
};

// Shorthand for the log lines of the stand-ins.
std::string SetLine(DWORD kind, DWORD value);
