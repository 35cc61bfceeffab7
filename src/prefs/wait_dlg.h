// The small dialog shown while the status agent is switched in another process or on the
// agent control's worker; it ends on the answer message or after ten seconds.
#pragma once

#include <string>

#include "window/base/modal_dialog.h"

// Answer messages of the agent switch: the setup program's and the agent control's.
inline constexpr UINT WM_WAGENT_SETUP_DONE = 1034;
inline constexpr UINT WM_WAGENT_CONTROL_DONE = 1035;

class CWaitDlg : public CModalDialog {
  public:
    CWaitDlg(HINSTANCE resModule, std::wstring driverName, std::wstring printerName, int mode);

    // Switches the agent: through the agent control library when there is one, else through
    // the communication library's setup program. True when the switch was started (or ran).
    bool SetWAgentEx(HWND answerTo);
    // Runs the step: with the dialog when its template exists, else without. True when the
    // switch answered with success.
    bool Execute(HWND owner);

    // Test seam: how long the dialog waits for the answer (default 10000 ms).
    static void SetAnswerTimeoutForTest(UINT ms);

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override {}  // the wait cannot be cancelled

  private:
    bool StartSetupProgram(HWND answerTo);

    std::wstring m_strDriverName;
    std::wstring m_strPrinterName;
    int m_nMode;
    bool m_bAnswered = false;
    bool m_bSucceeded = false;
    bool m_bRanAtOnce = false;
};
