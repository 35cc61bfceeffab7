// The dialog bases: running, ending, the owner, the set-up order, the font replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_base_test_ids.h"
#include "window/base/modal_dialog.h"
#include "window/base/modeless_dialog.h"

namespace {
HINSTANCE Self() {
    return GetModuleHandleW(nullptr);
}

// Records what the set-up sequence had done when each step ran, then ends itself.
template <typename Base>
class ProbeDialog : public Base {
  public:
    // The end code reaches the dialog as a command from OnInitDialog, so a test picks the result
    // here and needs no user input.
    ProbeDialog(UINT id, INT_PTR endWith = IDOK) : Base(id, Self()), m_endWith(endWith) {}

    void OnAttach() override {
        m_events.push_back(L"attach");
        m_attachHadHwnd = this->GetSafeHwnd() != nullptr;
        m_attachHadUserSlot = GetWindowLongPtrW(this->GetSafeHwnd(), DWLP_USER) != 0;
    }
    BOOL OnInitDialog() override {
        m_events.push_back(L"init");
        HWND hwnd = this->GetSafeHwnd();
        m_initUserSlot = GetWindowLongPtrW(hwnd, DWLP_USER);
        m_labelFont =
            reinterpret_cast<HFONT>(SendDlgItemMessageW(hwnd, IDC_TEST_LABEL, WM_GETFONT, 0, 0));
        if (this->GetReplacementFont() != nullptr) {
            LOGFONTW log = {};
            GetObjectW(this->GetReplacementFont(), sizeof(log), &log);
            m_replacementHeight = log.lfHeight;
        }
        // Taken during OnInitDialog, so a centred rectangle here means the base had moved the
        // window before this step.
        GetWindowRect(hwnd, &m_rect);
        // A dialog without an owner counts as enabled, because IsWindowEnabled has nothing to ask
        // about.
        m_ownerEnabledWhileOpen = this->GetOwner() == nullptr || IsWindowEnabled(this->GetOwner());
        // Posted, not sent, so the command is handled only once OnInitDialog has returned and
        // messages are being dispatched. Any end code other than IDCANCEL goes out as IDOK.
        PostMessageW(hwnd, WM_COMMAND, m_endWith == IDCANCEL ? IDCANCEL : IDOK, 0);
        return TRUE;
    }

    INT_PTR m_endWith;
    std::vector<std::wstring> m_events;
    bool m_attachHadHwnd = false;
    // Starts as the opposite of what the set-up test expects, so a run that never reaches OnAttach
    // fails there.
    bool m_attachHadUserSlot = true;
    LONG_PTR m_initUserSlot = 0;
    HFONT m_labelFont = nullptr;
    LONG m_replacementHeight = 0;
    RECT m_rect = {};
    bool m_ownerEnabledWhileOpen = true;
};

// Forces the double-byte answer for one scope. The destructor sets -1 again, so the forced value
// does not reach the next case or test, even when a failed ASSERT returns early.
struct DbcsSeam {
    explicit DbcsSeam(int on) { CDialogBase::SetDoubleByteSystemForTest(on); }
    ~DbcsSeam() { CDialogBase::SetDoubleByteSystemForTest(-1); }
};

LONG GuiFontHeight() {
    LOGFONTW log = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(log), &log);
    return log.lfHeight;
}

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

// STATIC is a system class, so no registration is needed. The window stays hidden, which does not
// matter for its enabled state. The caller destroys it.
HWND MakeOwner() {
    return CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
}
}  // namespace

TEST(DialogBase, NoTemplateOrNoModuleFailsWithoutAWindow) {
    // Template ID 0 has to fail before OnAttach, hence the empty event list.
    ProbeDialog<CModelessDialog> noTemplate(0);
    EXPECT_EQ(noTemplate.Run(nullptr), -1);
    EXPECT_TRUE(noTemplate.m_events.empty());

    CModalDialog noModule(IDD_TEST_SANS8, nullptr);
    EXPECT_EQ(noModule.Run(nullptr), -1);
    EXPECT_EQ(noModule.GetSafeHwnd(), nullptr);
}

TEST(DialogBase, ModelessRunsItsLoopAndReturnsTheQuitCode) {
    // IDOK is 1 and IDCANCEL is 2; these are the codes that Run has to hand back.
    ProbeDialog<CModelessDialog> ok(IDD_TEST_SHELL8, IDOK);
    EXPECT_EQ(ok.Run(nullptr), 1);
    ProbeDialog<CModelessDialog> cancel(IDD_TEST_SHELL8, IDCANCEL);
    EXPECT_EQ(cancel.Run(nullptr), 2);
    EXPECT_EQ(cancel.GetSafeHwnd(), nullptr);
}

TEST(DialogBase, ModalReturnsTheEndCode) {
    ProbeDialog<CModalDialog> ok(IDD_TEST_SHELL8, IDOK);
    EXPECT_EQ(ok.DoModal(nullptr), 1);
    ProbeDialog<CModalDialog> cancel(IDD_TEST_SHELL8, IDCANCEL);
    EXPECT_EQ(cancel.DoModal(nullptr), 2);
}

TEST(DialogBase, OwnerDisabledWhileOpenAndEnabledAgainOnlyIfItWasEnabled) {
    HWND owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    ProbeDialog<CModelessDialog> first(IDD_TEST_SHELL8);
    EXPECT_EQ(first.Run(owner), 1);
    EXPECT_FALSE(first.m_ownerEnabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // An owner that was disabled beforehand has to stay so: the dialog must restore the earlier
    // state, not simply enable the owner at the end.
    EnableWindow(owner, FALSE);
    ProbeDialog<CModelessDialog> second(IDD_TEST_SHELL8);
    EXPECT_EQ(second.Run(owner), 1);
    EXPECT_FALSE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(DialogBase, SetUpRunsInOrderAndCentresTheWindow) {
    // Double-byte mode with this template is a case that gets a replacement font, so the label
    // check below covers the hand-over to child controls.
    DbcsSeam dbcs(1);
    ProbeDialog<CModelessDialog> dlg(IDD_TEST_SANS8);
    ASSERT_EQ(dlg.Run(nullptr), 1);
    EXPECT_EQ(dlg.m_events, (std::vector<std::wstring>{L"attach", L"init"}));
    EXPECT_TRUE(dlg.m_attachHadHwnd);
    // The user slot is still zero in OnAttach and holds the object's address by OnInitDialog.
    EXPECT_FALSE(dlg.m_attachHadUserSlot);
    EXPECT_EQ(dlg.m_initUserSlot, reinterpret_cast<LONG_PTR>(&dlg));
    EXPECT_NE(dlg.m_labelFont, nullptr);  // the replacement reached the child

    int width = dlg.m_rect.right - dlg.m_rect.left;
    int height = dlg.m_rect.bottom - dlg.m_rect.top;
    // Centred on the full primary screen, not the work area: a 300 pixel dialog on a 1920 pixel
    // screen starts at 810.
    EXPECT_EQ(dlg.m_rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(dlg.m_rect.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

// A negative LOGFONT height means character height in pixels. Ten points at 96 dpi are -MulDiv(10,
// 96, 72) = -13.
TEST(DialogBase, FontReplacementOnDoubleByteSystems) {
    struct Case {
        const char* name;
        int dbcs;
        UINT dialog;
        bool replaced;
        LONG height;  // 0: the GUI font's own height
    } cases[] = {
        {"sans 8 keeps the GUI font height", 1, IDD_TEST_SANS8, true, 0},
        {"sans 10 gets 10 points", 1, IDD_TEST_SANS10, true, -MulDiv(10, ScreenDpi(), 72)},
        {"other faces are kept", 1, IDD_TEST_SHELL8, false, 0},
        {"single-byte systems keep the font", 0, IDD_TEST_SANS10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbcsSeam dbcs(c.dbcs);
        ProbeDialog<CModalDialog> dlg(c.dialog);
        ASSERT_EQ(dlg.DoModal(nullptr), 1);
        if (!c.replaced) {
            // The probe leaves the height at 0 when there is no replacement font, so 0 here means
            // the template's font was kept.
            EXPECT_EQ(dlg.m_replacementHeight, 0);
            continue;
        }
        EXPECT_EQ(dlg.m_replacementHeight, c.height != 0 ? c.height : GuiFontHeight());
    }
}
