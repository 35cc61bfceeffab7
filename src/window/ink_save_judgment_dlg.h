// The black-ink save judgment (template 123): the printer's black ink runs low during a job and
// the driver asks whether to print black with a mix of the colour inks for the rest of the
// document. The answer is the value the progress meter's ink-save command takes.
//
// The status window calls, on its own thread, for wait reason 32 of job `jobId`:
//
//     int answer = RunInkSaveJudgment(resModule, statusWindow, &meter);
//     meter.SendInkSaveCommand(jobId, answer);
//
// Answers: 0 save black ink; 1 continue with black and ask again next time; 2 continue and do
// not ask again. A dialog that cannot be shown, or that the meter interrupts (the job ended or
// a new wait began), answers 1, which changes nothing in how the job prints.
#pragma once

#include <windows.h>

#include "window/job_wait_dialog.h"

class CProgressMeter;

int RunInkSaveJudgment(HMODULE resModule, HWND statusWindow, CProgressMeter* meter);

class CInkSaveJudgmentDlg : public CJobWaitDialog {
  public:
    static constexpr DWORD kWaitReasonInkSave = 32;
    static constexpr int kAnswerSaveBlack = 0;
    static constexpr int kAnswerContinue = 1;
    static constexpr int kAnswerContinueQuiet = 2;

    CInkSaveJudgmentDlg(HMODULE resModule, HWND statusWindow);

  protected:
    BOOL OnInitDialog() override;
    INT_PTR DialogProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR InterruptedResult() const override { return kAnswerContinue; }
};
