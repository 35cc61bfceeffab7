// The double-sided printing dialog (template 105): shown while the printer waits for the user
// to turn the printed sheets over (wait reason 4). It tells how to reload the paper, and
// continues or stops the job. While it is open the status window may stay hidden; the status
// window follows the dialog when it is moved.
//
// The status window calls, on its own thread, when the meter reports wait reason 2 or 4:
//
//     int result = RunDoubleSidesDialog(resModule, statusWindow, reason, &meter,
//                                       usePrinterName, name, jobId);
//
// 1: continue (the status window clears the reason); 2: stopped, interrupted by the meter or
// by WM_WAITDLGERROR, or the dialog could not be created (the reason stays set). Reason 2 and
// a meter that no longer waits for reason 4 end at once with 1. While the dialog shows, the
// status window receives WM_SETWAITDLG with the dialog's handle, and 0 when it closes; a
// WM_PROGRESSIF_WAIT that arrives meanwhile is posted on to the status window.
#pragma once

#include <windows.h>

#include <string>

#include "config/win_handles.h"
#include "window/animated_picture.h"
#include "window/job_wait_dialog.h"

class CProgressMeter;

int RunDoubleSidesDialog(HMODULE resModule, HWND statusWindow, DWORD reason, CProgressMeter* meter,
                         bool usePrinterName, const std::wstring& name, DWORD jobId);

class CDoubleSidesDlg : public CJobWaitDialog {
  public:
    static constexpr DWORD kCancelReason = 0xFFFF0000;

    CDoubleSidesDlg(HMODULE resModule, HWND statusWindow);

    using CJobWaitDialog::DoModal;
    // 1 without showing anything when the meter or the job id is missing.
    INT_PTR DoModal(DWORD reason, CProgressMeter* meter, bool usePrinterName,
                    const std::wstring& name, DWORD jobId) override;
    void End(INT_PTR code) override;

    // What a test sees of the open dialog.
    HWND TextWindow() const { return m_hTextWnd; }
    bool IsRightToLeft() const { return m_bRtl; }
    bool IsFollowing() const { return m_bFollow; }
    const CAnimatedPicture& Animation() const { return m_Animation; }

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR InterruptedResult() const override { return 2; }

  private:
    void Place();
    void JudgeRtlRightReading();
    void SetText(const std::wstring& text);
    void FrameTextIfScrolling();
    void BringForward();
    void OnMoved();
    void DisableButtons();

    UniqueModule m_hRichEdit;
    UniqueGdiObject m_hRichFont;
    CAnimatedPicture m_Animation;
    HWND m_hTextWnd = nullptr;
    bool m_bRtl = false;
    bool m_bFollow = false;
};
