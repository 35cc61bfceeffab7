// The black-ink save judgment: the answer for each way the user closes it, and the answer passed
// on to the job through the progress meter's ink-save command.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dialogs_test_support.h"
#include "progress_test_env.h"
#include "resource_ids.h"
#include "support/dialog_answerer.h"
#include "window/ink_save_judgment_dlg.h"
#include "window/progress_meter.h"
#include "window/window_messages.h"

namespace {

// Ticks the "do not ask again" box before it answers with `press`.
class TickingJudgment : public CInkSaveJudgmentDlg {
  public:
    TickingJudgment(HMODULE res, HWND status, int press)
        : CInkSaveJudgmentDlg(res, status), m_press(press) {}

  protected:
    BOOL OnInitDialog() override {
        BOOL result = CInkSaveJudgmentDlg::OnInitDialog();
        CheckDlgButton(m_hWnd, IDC_JUDG_NOMSG, BST_CHECKED);
        PostMessageW(m_hWnd, WM_COMMAND, static_cast<WPARAM>(m_press), 0);
        return result;
    }

  private:
    int m_press;
};

TEST(InkSaveJudgment, AnswerForEachWayOut) {
    UniqueModule res = LoadSampleResources();
    ASSERT_TRUE(res.valid());
    FakeStatusWindow status;
    struct Case {
        WORD press;
        int answer;
    };
    for (const Case& c : {Case{IDC_JUDG_SAVE, 0}, Case{IDOK, 1}, Case{IDCANCEL, 1}}) {
        SCOPED_TRACE(c.press);
        ScopedDialogAnswerer answerer(c.press);
        EXPECT_EQ(c.answer, RunInkSaveJudgment(res.get(), status.Handle(), nullptr));
        ASSERT_EQ(1u, answerer.Answered().size());
        EXPECT_EQ(L"Black Ink Low", answerer.Answered()[0]);
    }
    for (const Case& c : {Case{IDOK, 2}, Case{IDC_JUDG_SAVE, 0}}) {
        SCOPED_TRACE(c.press);
        TickingJudgment dialog(res.get(), status.Handle(), c.press);
        EXPECT_EQ(c.answer, dialog.DoModal(32, nullptr, true, L"", 0));
    }
    // Without its template nothing is asked and nothing changes for the job.
    EXPECT_EQ(1, RunInkSaveJudgment(GetModuleHandleW(L"kernel32.dll"), status.Handle(), nullptr));
}

class InkSaveJudgmentJob : public ::testing::Test {
  protected:
    void SetUp() override {
        res = LoadSampleResources();
        ASSERT_TRUE(res.valid());
        ASSERT_EQ(1, meter.Initialize(env.Printer(), L"FILE:"));
        meter.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        meter.SetOption(PM_OPTION_AUTOCLEAR, ~0xC125u);
        job = env.StartJob(L"Photo album");
        ASSERT_NE(0u, job);
        env.WriteScript("job " + std::to_string(job) + "\nsteps 3\nwait 1 32\n");
        ASSERT_TRUE(meter.AddPMJob(job, 0));
        ASSERT_TRUE(
            ProgressTestEnv::PumpUntil([&] { return env.CountMessages(WM_PROGRESSIF_WAIT) >= 1; }));
    }
    void TearDown() override { meter.Destroy(); }

    ProgressTestEnv env;
    CProgressMeter meter;
    FakeStatusWindow status;
    UniqueModule res;
    DWORD job = 0;
};

// The status window hands the answer to the meter; the job receives the matching command.
TEST_F(InkSaveJudgmentJob, SaveBlackReachesTheJob) {
    int answer = -1;
    {
        ScopedDialogAnswerer answerer(IDC_JUDG_SAVE);
        answer = RunInkSaveJudgment(res.get(), status.Handle(), &meter);
    }
    EXPECT_EQ(0, answer);
    EXPECT_EQ(env.NoticeWindow(), meter.GetNoticeWindow());
    meter.SendInkSaveCommand(job, static_cast<DWORD>(answer));
    meter.ClearWaitReason(32);
    EXPECT_TRUE(ProgressTestEnv::PumpUntil([&] { return env.LogHas(SetLine(201, 10)); }));
    EXPECT_TRUE(ProgressTestEnv::PumpUntil([&] { return meter.GetJobCount() == 0; }));
}

// A job that ends while the question is open closes it: nobody is left waiting for an answer.
TEST_F(InkSaveJudgmentJob, TheMetersNoticeEndsTheQuestion) {
    class Interrupted : public CInkSaveJudgmentDlg {
      public:
        using CInkSaveJudgmentDlg::CInkSaveJudgmentDlg;
        HWND hNotice = nullptr;
        CProgressMeter* pMeter = nullptr;

      protected:
        BOOL OnInitDialog() override {
            BOOL result = CInkSaveJudgmentDlg::OnInitDialog();
            hNotice = pMeter->GetNoticeWindow();
            PostMessageW(m_hWnd, WM_PROGRESSIF_STATUS, 0, 0);
            return result;
        }
    };
    Interrupted dialog(res.get(), status.Handle());
    dialog.pMeter = &meter;
    EXPECT_EQ(1, dialog.DoModal(32, &meter, true, L"", 0));
    EXPECT_NE(nullptr, dialog.hNotice);
    EXPECT_NE(env.NoticeWindow(), dialog.hNotice);
    EXPECT_EQ(env.NoticeWindow(), meter.GetNoticeWindow());
}

}  // namespace
