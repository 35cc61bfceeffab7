// Base of the dialogs a waiting print job shows on the status window's thread (double-sided
// printing, black-ink save). While open it takes over the progress meter's notices, so that it
// ends by itself when the wait ends or a new wait begins; the meter gets its previous notice
// window back when the dialog ends.
#pragma once

#include <windows.h>

#include <string>

#include "window/base/modeless_dialog.h"

class CProgressMeter;

class CJobWaitDialog : public CModelessDialog {
  public:
    // `statusWindow` owns the dialog and hears from it; it is disabled while the dialog runs.
    CJobWaitDialog(UINT idTemplate, HINSTANCE resModule, HWND statusWindow);

    using CModelessDialog::DoModal;
    // Runs the dialog for wait `reason` of spooler job `jobId`. The name is the printer name, or
    // the port name when `usePrinterName` is false. Returns the code the dialog ends with, or
    // -1 when the dialog cannot be created.
    virtual INT_PTR DoModal(DWORD reason, CProgressMeter* meter, bool usePrinterName,
                            const std::wstring& name, DWORD jobId);
    // Ends once; later calls do nothing.
    void End(INT_PTR code) override;

    HWND StatusWindow() const { return m_hStatusWnd; }

  protected:
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Ends from the message loop: a dialog destroyed inside WM_INITDIALOG is never returned by
    // the creation call, and the quit code it posted would end the status window's loop.
    void EndLater(INT_PTR code);
    // The meter's notices come here from now on.
    void TakeOverNotices();
    // The status window learns that this dialog shows (WM_SETWAITDLG); undone at the end.
    void Announce();

    virtual void StopStatusThread() {}
    // Code to end with when the meter reports before the user decides.
    virtual INT_PTR InterruptedResult() const = 0;
    virtual INT_PTR OnProgressIFStatus(WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnProgressIFWait(WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnResultQxStChannel(WPARAM, LPARAM) { return 0; }
    virtual INT_PTR OnResultQxStatus(WPARAM, LPARAM) { return 0; }

    DWORD m_dwWaitReason = 0;
    CProgressMeter* m_pMeter = nullptr;
    DWORD m_dwJobId = 0;
    bool m_bUsePrinterName = true;
    std::wstring m_strName;
    // No dialog of this family reads the printer's status on its own yet.
    bool m_bUseStatusThread = false;
    HWND m_hStatusWnd;

  private:
    HWND m_hPrevNoticeWnd = nullptr;
    bool m_bNoticeTaken = false;
    bool m_bAnnounced = false;
    bool m_bEnded = false;
};
