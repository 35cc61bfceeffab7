/*
 * Asks the ink question in a modal dialog and hands the answer back as a number.
 * RunInkSaveJudgment blocks in DoModal until DialogProc or an interruption ends the dialog; Escape
 * and the close box count as continue.
 */
#include "window/ink_save_judgment_dlg.h"

#include "config/trace_scope.h"
#include "resource_ids.h"

int RunInkSaveJudgment(HMODULE resModule, HWND statusWindow, CProgressMeter* meter) {
    CInkSaveJudgmentDlg dialog(resModule, statusWindow);
    const INT_PTR answer =
        dialog.DoModal(CInkSaveJudgmentDlg::kWaitReasonInkSave, meter, true, std::wstring(), 0);
    // The caller passes the number straight on to the meter, so a result outside 0 to 2, such as
    // -1, becomes 1.
    if (answer < CInkSaveJudgmentDlg::kAnswerSaveBlack ||
        answer > CInkSaveJudgmentDlg::kAnswerContinueQuiet) {
        return CInkSaveJudgmentDlg::kAnswerContinue;
    }
    return static_cast<int>(answer);
}

CInkSaveJudgmentDlg::CInkSaveJudgmentDlg(HMODULE resModule, HWND statusWindow)
    : CJobWaitDialog(IDD_INKSAVE_JUDGMENT, resModule, statusWindow) {}

BOOL CInkSaveJudgmentDlg::OnInitDialog() {
    TraceScope trace(L"CInkSaveJudgmentDlg::OnInitDialog");
    SendDlgItemMessageW(m_hWnd, IDC_JUDG_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
    // The job may end or wait for something else before the user answers.
    TakeOverNotices();
    ShowWindow(m_hWnd, SW_SHOW);
    // Windows may refuse the foreground; going topmost and back then raises the dialog without
    // pinning it.
    if (!SetForegroundWindow(m_hWnd)) {
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetFocus(GetDlgItem(m_hWnd, IDOK));
    // FALSE keeps the focus just set on OK; with TRUE the dialog manager would choose the control
    // itself.
    return FALSE;
}

INT_PTR CInkSaveJudgmentDlg::DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        switch (LOWORD(wParam)) {
            case IDC_JUDG_SAVE:
                End(kAnswerSaveBlack);
                return TRUE;
            case IDOK:
                // The check box counts only together with OK; the other ways out ignore it.
                End(IsDlgButtonChecked(m_hWnd, IDC_JUDG_NOMSG) == BST_CHECKED ? kAnswerContinueQuiet
                                                                              : kAnswerContinue);
                return TRUE;
            case IDCANCEL:
                End(kAnswerContinue);
                return TRUE;
        }
    }
    if (msg == WM_CLOSE) {
        End(kAnswerContinue);
        return TRUE;
    }
    return CJobWaitDialog::DialogProc(msg, wParam, lParam);
}
