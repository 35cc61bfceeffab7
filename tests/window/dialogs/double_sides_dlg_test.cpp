// The double-sided printing dialog against the progress meter and its stand-in interface: the
// meter's notices taken over and given back, continue and stop, the ends the meter or the status
// window cause, the status window following the dialog, and the right-to-left instruction.
#include <gtest/gtest.h>
#include <windows.h>

#include <richedit.h>

#include <functional>
#include <string>

#include "config/res_string.h"
#include "dialogs_test_support.h"
#include "progress_test_env.h"
#include "resource_ids.h"
#include "window/double_sides_dlg.h"
#include "window/progress_meter.h"
#include "window/window_messages.h"

namespace {

// The wait bits used in these tests, 4 and 1, lie within 0xC125 and are therefore zero in the mask
// given to PM_OPTION_AUTOCLEAR.
constexpr DWORD kMaskLanguage0 = ~0xC125u;

// Runs `onShown` once the dialog's set-up is done, and remembers what the meter's notice
// brought when it arrived.
class ScriptedDoubleSides : public CDoubleSidesDlg {
  public:
    using CDoubleSidesDlg::CDoubleSidesDlg;
    // Called from inside OnInitDialog, so callbacks post their button presses instead of sending
    // them: the command is then handled only after set-up has returned.
    std::function<void(ScriptedDoubleSides&)> onShown;
    // Stays false when DoModal ends without reaching OnInitDialog, which is how the tests tell a
    // dialog that never opened.
    bool bShown = false;
    HWND hNoticeWhileOpen = nullptr;
    // Both flags start as true, so a false afterwards proves that the status notice arrived and
    // found the button disabled.
    bool bStopEnabledAtNotice = true;
    bool bContinueEnabledAtNotice = true;
    CProgressMeter* pMeter = nullptr;

  protected:
    BOOL OnInitDialog() override {
        BOOL result = CDoubleSidesDlg::OnInitDialog();
        // Windows normally shows a modal dialog only after WM_INITDIALOG, so true here means the
        // base class's set-up has already made it visible.
        bShown = IsWindowVisible(m_hWnd) != FALSE;
        if (pMeter != nullptr) hNoticeWhileOpen = pMeter->GetNoticeWindow();
        if (onShown) onShown(*this);
        return result;
    }
    INT_PTR OnProgressIFStatus(WPARAM wParam, LPARAM lParam) override {
        // Read before the base handler runs, because that handler may end the dialog or change its
        // buttons.
        bStopEnabledAtNotice = IsEnabled(m_hWnd, IDC_DBSIDE_STOP);
        bContinueEnabledAtNotice = IsEnabled(m_hWnd, IDC_DBSIDE_CONTINUE);
        return CDoubleSidesDlg::OnProgressIFStatus(wParam, lParam);
    }
};

// Puts the common head in front of the steps: job 7 with the body "wait 1 4" gives the lines "job
// 7", "endless" and "wait 1 4".
std::string JobScript(DWORD job, const std::string& body) {
    return "job " + std::to_string(job) + "\nendless\n" + body;
}

// Each test gets an initialized meter that reports to the environment's notice window, and a
// started job that the meter does not watch yet. Wait() brings the meter into the waiting state,
// and Run() then opens the dialog on it.
class DoubleSidesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        res = LoadSampleResources();
        ASSERT_TRUE(res.valid());
        ASSERT_EQ(1, meter.Initialize(env.Printer(), L"FILE:"));
        // This window is the value the tests expect to find again once a dialog has closed.
        meter.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        meter.SetOption(PM_OPTION_AUTOCLEAR, kMaskLanguage0);
        job = env.StartJob(L"Annual report");
        ASSERT_NE(0u, job);
    }
    void TearDown() override { meter.Destroy(); }

    // The job waits with these bits once its first step is printed.
    void Wait(DWORD bits) {
        // The script must be in place before the meter starts to watch the job. The wait notice
        // reaches the environment's window as a message, so the helper pumps messages until it has
        // been counted.
        env.WriteScript(JobScript(job, "wait 1 " + std::to_string(bits) + "\n"));
        ASSERT_TRUE(meter.AddPMJob(job, 0));
        ASSERT_TRUE(
            ProgressTestEnv::PumpUntil([&] { return env.CountMessages(WM_PROGRESSIF_WAIT) >= 1; }));
    }

    // The default reason 4 matches Wait(4). Setting pMeter lets the dialog record who receives the
    // meter's notices while it is open.
    INT_PTR Run(ScriptedDoubleSides& dialog, DWORD reason = 4) {
        dialog.pMeter = &meter;
        return dialog.DoModal(reason, &meter, true, env.Printer(), job);
    }

    // Collects the values in arrival order: a dialog that opened and closed leaves its own handle
    // followed by 0.
    std::vector<LPARAM> WaitDialogAnnouncements() const {
        std::vector<LPARAM> out;
        for (const auto& m : FakeStatusWindow::Messages()) {
            if (m.msg == WM_SETWAITDLG) out.push_back(m.lParam);
        }
        return out;
    }

    // Declared before the meter, so it is destroyed after it and the notice window outlives the
    // meter that reports to it.
    ProgressTestEnv env;
    CProgressMeter meter;
    FakeStatusWindow status;
    UniqueModule res;
    DWORD job = 0;
};

// Follows one full run answered with continue. The callback checks the dialog's content while it
// is open; the checks after Run() cover what must be undone, namely the meter's notice window, the
// announcement to the status window and its disabled state.
TEST_F(DoubleSidesTest, ContinueTakesTheMetersNoticesAndGivesThemBack) {
    Wait(4);
    ScriptedDoubleSides dialog(res.get(), status.Handle());
    HWND shown = nullptr;
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        shown = d.GetSafeHwnd();
        EXPECT_EQ(IDC_DBSIDE_TEXT, GetDlgCtrlID(d.TextWindow()));
        EXPECT_FALSE(d.IsRightToLeft());
        EXPECT_EQ(LoadResString(IDS_DBSIDE_INSTRUCTION, res.get()),
                  ControlText(d.GetSafeHwnd(), IDC_DBSIDE_TEXT));
        // The animation consists of this single frame in the sample resources.
        EXPECT_EQ(std::vector<UINT>{IDB_DBSIDE_ANIMATION}, d.Animation().FrameIds());
        RECT rc = {};
        GetWindowRect(GetDlgItem(d.GetSafeHwnd(), IDC_DBSIDE_ANIMATION), &rc);
        EXPECT_EQ(418, rc.right - rc.left);
        EXPECT_EQ(102, rc.bottom - rc.top);
        EXPECT_FALSE(IsWindowEnabled(status.Handle()));
        PostMessageW(d.GetSafeHwnd(), WM_COMMAND, IDC_DBSIDE_CONTINUE, 0);
    };
    EXPECT_EQ(1, Run(dialog));
    EXPECT_TRUE(dialog.bShown);
    // The notice window seen during set-up was the dialog itself, so the meter had been redirected
    // before onShown ran.
    EXPECT_EQ(shown, dialog.hNoticeWhileOpen);
    EXPECT_EQ(env.NoticeWindow(), meter.GetNoticeWindow());
    EXPECT_EQ((std::vector<LPARAM>{reinterpret_cast<LPARAM>(shown), 0}), WaitDialogAnnouncements());
    EXPECT_TRUE(IsWindowEnabled(status.Handle()));
    // Clearing the reason is the status window's part.
    DWORD reason = 0;
    EXPECT_TRUE(meter.GetWaitReason(&reason));
    EXPECT_EQ(4u, reason);
}

// Stop does not close the dialog by itself. Both buttons are disabled first, and the result 2
// comes once the meter's status notice has arrived, which the two recorded flags prove.
TEST_F(DoubleSidesTest, StopCancelsTheJobAndWaitsForTheMeter) {
    Wait(4);
    ScriptedDoubleSides dialog(res.get(), status.Handle());
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        PostMessageW(d.GetSafeHwnd(), WM_COMMAND, IDC_DBSIDE_STOP, 0);
    };
    EXPECT_EQ(2, Run(dialog));
    EXPECT_FALSE(dialog.bStopEnabledAtNotice);
    EXPECT_FALSE(dialog.bContinueEnabledAtNotice);
    // Both lines are looked up as one text, so the cancel reason has to stand directly before the
    // command 3 in the log.
    EXPECT_TRUE(env.LogHas(SetLine(202, CDoubleSidesDlg::kCancelReason) + "\n" + SetLine(201, 3)));
    EXPECT_EQ(env.NoticeWindow(), meter.GetNoticeWindow());
}

// A wait notice that reaches the open dialog ends it with 2, the same result as stop, and is
// passed to the status window with its job number intact.
TEST_F(DoubleSidesTest, ANewWaitGoesOnToTheStatusWindow) {
    Wait(4);
    ScriptedDoubleSides dialog(res.get(), status.Handle());
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        PostMessageW(d.GetSafeHwnd(), WM_PROGRESSIF_WAIT, 0, static_cast<LPARAM>(job));
    };
    EXPECT_EQ(2, Run(dialog));
    // The dialog's loop may have dispatched it already: the status window runs on this thread.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Counted instead of merely searched for, so that a notice forwarded twice would fail as well.
    size_t forwarded = 0;
    for (const auto& m : FakeStatusWindow::Messages()) {
        if (m.msg == WM_PROGRESSIF_WAIT) {
            ++forwarded;
            EXPECT_EQ(static_cast<LPARAM>(job), m.lParam);
        }
    }
    EXPECT_EQ(1u, forwarded);
}

// Ends the dialog with no button pressed; the result is 2 and the meter's notices must still go
// back to their first receiver.
TEST_F(DoubleSidesTest, AnErrorOfTheStatusWindowEndsIt) {
    Wait(4);
    ScriptedDoubleSides dialog(res.get(), status.Handle());
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        PostMessageW(d.GetSafeHwnd(), WM_WAITDLGERROR, 0, 0);
    };
    EXPECT_EQ(2, Run(dialog));
    EXPECT_EQ(env.NoticeWindow(), meter.GetNoticeWindow());
}

// The status window is created hidden at 100, 80. Moving the dialog to 40, 30 must take it along
// to the same corner.
TEST_F(DoubleSidesTest, TheHiddenStatusWindowFollowsTheDialog) {
    Wait(4);
    ScriptedDoubleSides dialog(res.get(), status.Handle());
    RECT moved = {};
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        EXPECT_TRUE(d.IsFollowing());
        SetWindowPos(d.GetSafeHwnd(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Can be read straight away, without pumping, because SetWindowPos delivers the move to
        // the dialog before it returns.
        GetWindowRect(status.Handle(), &moved);
        PostMessageW(d.GetSafeHwnd(), WM_COMMAND, IDC_DBSIDE_CONTINUE, 0);
    };
    EXPECT_EQ(1, Run(dialog));
    EXPECT_EQ(40, moved.left);
    EXPECT_EQ(30, moved.top);
    // A shown status window stays where the user left it.
    ShowWindow(status.Handle(), SW_SHOWNA);
    // No second Wait() is needed: continue leaves reason 4 set in the meter, so the dialog opens
    // again. This time it moves to 200, 150 while the status window has to keep its left edge at
    // 40.
    ScriptedDoubleSides again(res.get(), status.Handle());
    again.onShown = [&](ScriptedDoubleSides& d) {
        SetWindowPos(d.GetSafeHwnd(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(status.Handle(), &moved);
        PostMessageW(d.GetSafeHwnd(), WM_COMMAND, IDC_DBSIDE_CONTINUE, 0);
    };
    EXPECT_EQ(1, Run(again));
    EXPECT_EQ(40, moved.left);
}

// Cases that end before the user sees anything; none may leave the meter's notices elsewhere.
TEST_F(DoubleSidesTest, EndsAtOnceWithoutShowing) {
    struct Case {
        const char* name;
        DWORD waitBits;  // 0: the job does not wait
        DWORD reason;
        INT_PTR result;
    };
    // The second case waits with 5, which is 4 and 1 together: bit 1 takes precedence, so the
    // dialog returns 1 although its own bit 4 is set. The third asks for reason 4 with no wait
    // pending and gets 2.
    const Case cases[] = {
        {"reason 2 continues", 0, 2, 1},
        {"the cartridge check comes first", 5, 4, 1},
        {"the meter no longer waits", 0, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh meter for each case keeps wait bits from carrying over into the next one.
        CProgressMeter other;
        ASSERT_EQ(1, other.Initialize(env.Printer(), L"FILE:"));
        other.SetOption(PM_OPTION_NOTICEWND, reinterpret_cast<ULONG_PTR>(env.NoticeWindow()));
        other.SetOption(PM_OPTION_AUTOCLEAR, kMaskLanguage0);
        if (c.waitBits != 0) {
            // Compared with the count taken beforehand, so notices that arrived earlier cannot
            // satisfy the wait.
            size_t seen = env.CountMessages(WM_PROGRESSIF_WAIT);
            env.WriteScript(JobScript(job, "wait 1 " + std::to_string(c.waitBits) + "\n"));
            ASSERT_TRUE(other.AddPMJob(job, 0));
            ASSERT_TRUE(ProgressTestEnv::PumpUntil(
                [&] { return env.CountMessages(WM_PROGRESSIF_WAIT) > seen; }));
        }
        // Emptied so that the check for no announcements covers this dialog alone.
        FakeStatusWindow::Messages().clear();
        ScriptedDoubleSides dialog(res.get(), status.Handle());
        EXPECT_EQ(c.result, dialog.DoModal(c.reason, &other, true, env.Printer(), job));
        EXPECT_FALSE(dialog.bShown);
        EXPECT_EQ(env.NoticeWindow(), other.GetNoticeWindow());
        EXPECT_TRUE(WaitDialogAnnouncements().empty());
        other.Destroy();
    }
    // With no meter, or with job number 0, there is no wait to ask about and the result is 1,
    // unlike the 2 for a meter that has stopped waiting.
    ScriptedDoubleSides noMeter(res.get(), status.Handle());
    EXPECT_EQ(1, noMeter.DoModal(4, nullptr, true, env.Printer(), job));
    ScriptedDoubleSides noJob(res.get(), status.Handle());
    EXPECT_EQ(1, noJob.DoModal(4, &meter, true, env.Printer(), 0));
    EXPECT_FALSE(noMeter.bShown || noJob.bShown);
    // Without its template the dialog cannot ask: the job keeps waiting.
    ScriptedDoubleSides noTemplate(GetModuleHandleW(L"kernel32.dll"), status.Handle());
    EXPECT_EQ(2, noTemplate.DoModal(4, &meter, true, env.Printer(), job));
}

// The test program's own module holds the template with a Hebrew instruction.
TEST_F(DoubleSidesTest, RightToLeftInstructionGoesIntoARightAlignedRichEdit) {
    // The dialog takes both template and text from the module it is given. For right-to-left text
    // it uses a rich edit in place of the plain text control, which must then be hidden.
    Wait(4);
    HMODULE self = GetModuleHandleW(nullptr);
    ScriptedDoubleSides dialog(self, status.Handle());
    dialog.onShown = [&](ScriptedDoubleSides& d) {
        HWND hwnd = d.GetSafeHwnd();
        EXPECT_TRUE(d.IsRightToLeft());
        HWND rich = d.TextWindow();
        ASSERT_EQ(IDC_DBSIDE_RICHEDIT, GetDlgCtrlID(rich));
        wchar_t cls[32] = {};
        GetClassNameW(rich, cls, 32);
        // Compared without regard to case, as window class names are. The exact name matters:
        // later rich edit versions register under other names.
        EXPECT_EQ(0, _wcsicmp(L"RichEdit", cls)) << cls;
        const LONG_PTR ex = GetWindowLongPtrW(rich, GWL_EXSTYLE);
        EXPECT_NE(0, ex & WS_EX_RTLREADING);
        EXPECT_NE(0, ex & WS_EX_RIGHT);
        EXPECT_FALSE(IsShown(hwnd, IDC_DBSIDE_TEXT));
        EXPECT_TRUE(IsWindowVisible(rich));
        RECT dialogClient = {};
        GetClientRect(hwnd, &dialogClient);
        RECT rc = {};
        GetWindowRect(rich, &rc);
        // A RECT is passed as two points, which turns both corners from screen into dialog
        // coordinates.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(150, rc.top);
        // Equal margins left and right mean the control is centred; one pixel is allowed for an
        // odd remainder when the free width is halved.
        EXPECT_NEAR(dialogClient.right - rc.right, rc.left, 1);
        // The first rich edit is not a Unicode window: its text is read as UTF-16 explicitly.
        wchar_t text[256] = {};
        // The size is in bytes, 512 for these 256 characters, and code page 1200 asks for UTF-16.
        GETTEXTEX how = {sizeof(text), GT_DEFAULT, 1200, nullptr, nullptr};
        SendMessageW(rich, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how),
                     reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(LoadResString(IDS_DBSIDE_INSTRUCTION, self), std::wstring(text));
        PostMessageW(hwnd, WM_COMMAND, IDC_DBSIDE_CONTINUE, 0);
    };
    EXPECT_EQ(1, Run(dialog));
}

}  // namespace
