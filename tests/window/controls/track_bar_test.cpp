// The track bar as a window: commands, mouse page and drag, keyboard with the auto-repeat
// timer, the message-filter hook inside a modal loop, and its painting.
#include <gtest/gtest.h>

#include <vector>

#include "control_test_env.h"
#include "window/controls/control_classes.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/track_bar.h"
#include "window/controls/track_bar_defs.h"

namespace {

constexpr int kWidth = 216, kHeight = 30;  // a 200 pixel channel

// Bit 30 of a key message says that the key was already down, which is how a held key's repeats
// differ from a new press. The low word is the repeat count.
LPARAM KeyLParam(bool repeated) {
    return 1 | (repeated ? (1 << 30) : 0);
}

// The class is registered before the bar is created and the bar is destroyed before the class is
// unregistered, since Windows refuses to unregister a class that still has windows. Tests start
// with the range 0 to 10, a page of 3 and position 0.
class TrackBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterInkMeterClasses(::GetModuleHandleA(nullptr)));
        bar = ::CreateWindowExA(0, kTrackBarClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                                10, kWidth, kHeight, parent.Hwnd(), nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, bar);
        Cmd(TRKCMD_SET_RANGE, MAKELPARAM(0, 10));
        Cmd(TRKCMD_SET_PAGE, 3);
    }
    void TearDown() override {
        ::DestroyWindow(bar);
        UnregisterInkMeterClasses(::GetModuleHandleA(nullptr));
    }
    LRESULT Cmd(int32_t command, LPARAM arg) { return ::SendMessageA(bar, WM_USER, command, arg); }
    LRESULT Pos() { return Cmd(TRKCMD_GET_POS, 0); }
    const TrackBarState& State() { return *CTrackBar::StateOf(bar); }
    // The message is sent straight to the window procedure, past the queue and any message loop.
    // Key-up messages carry bits 30 and 31, as real ones do.
    void Key(UINT msg, UINT key, bool repeated = false) {
        ::SendMessageA(bar, msg, key, KeyLParam(repeated) | (msg == WM_KEYUP ? 0xC0000000 : 0));
    }
    void Mouse(UINT msg, int x, int y = 5) { ::SendMessageA(bar, msg, 0, MAKELPARAM(x, y)); }

    CTestParent parent;
    HWND bar = nullptr;
};

TEST_F(TrackBarTest, CommandsThroughTheWindow) {
    Cmd(TRKCMD_SET_RANGE, MAKELPARAM(7, 7));
    EXPECT_EQ(8, Cmd(TRKCMD_GET_MAX, 0)) << "equal words give a range of two values";
    EXPECT_EQ(7, Pos());
    Cmd(TRKCMD_SET_RANGE, MAKELPARAM(100, 200));
    Cmd(TRKCMD_SET_POS, 150);
    EXPECT_EQ(150, Pos());
    Cmd(TRKCMD_SET_POS, 250);
    EXPECT_EQ(100, Pos()) << "outside the range: the minimum";
    EXPECT_TRUE(parent.messages.empty()) << "setting the position tells nobody";
    // Unlike setting the position, a step notifies the parent: 100 becomes 101, sent in the low
    // word of lParam beneath the low word of the handle.
    Cmd(TRKCMD_STEP, 1);
    ASSERT_EQ(1u, parent.messages.size());
    EXPECT_EQ(static_cast<UINT>(WM_HSCROLL), parent.messages[0].msg);
    EXPECT_EQ(0u, parent.messages[0].wParam);
    EXPECT_EQ(static_cast<LPARAM>(LOWORD(reinterpret_cast<uintptr_t>(bar))) * 65536 + 101,
              parent.messages[0].lParam);
    // From here the position moves to wParam, and lParam carries the whole window handle.
    Cmd(TRKCMD_NOTIFY_STYLE, 0);
    Cmd(TRKCMD_STEP, 0);
    ASSERT_EQ(2u, parent.messages.size());
    EXPECT_EQ(MAKEWPARAM(100, 8), parent.messages[1].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(bar), parent.messages[1].lParam);
}

TEST_F(TrackBarTest, PageClicksAndDrag) {
    // The channel begins at x = 8 with 20 pixels a value, so this is 8. It is used again later as
    // a point left of the thumb.
    const int thumb0 = TrackXOfValue(State(), 0);
    Mouse(WM_LBUTTONDOWN, 150);
    Mouse(WM_LBUTTONUP, 150);
    EXPECT_EQ(3, Pos()) << "a press right of the thumb: one page up";
    // Three presses go 6, 9 and 10, the last page being cut short. With the first press and the
    // page down below, that makes the five notifications counted.
    Mouse(WM_LBUTTONDOWN, kWidth - 1);
    Mouse(WM_LBUTTONDOWN, kWidth - 1);
    Mouse(WM_LBUTTONDOWN, kWidth - 1);
    EXPECT_EQ(10, Pos()) << "clamped to the maximum";
    Mouse(WM_LBUTTONDOWN, thumb0);
    EXPECT_EQ(7, Pos()) << "a press left of the thumb: one page down";
    EXPECT_EQ(5u, parent.messages.size());

    // Drag: press on the thumb, move, release.
    const int x7 = TrackXOfValue(State(), 7);
    Mouse(WM_LBUTTONDOWN, x7);
    EXPECT_EQ(7, Pos()) << "a press on the thumb does not page";
    EXPECT_EQ(1, State().bDrag);
    EXPECT_EQ(bar, ::GetCapture());
    // Value 2 sits at x = 48; three pixels further is still nearest to it.
    Mouse(WM_MOUSEMOVE, TrackXOfValue(State(), 2) + 3);
    EXPECT_EQ(2, Pos());
    // A negative x travels in an unsigned word, so the bar must read it back as signed. Taken as
    // 65496 it would drag to the maximum instead of 0.
    Mouse(WM_MOUSEMOVE, -40);
    EXPECT_EQ(0, Pos());
    Mouse(WM_MOUSEMOVE, 5000);
    EXPECT_EQ(10, Pos());
    Mouse(WM_LBUTTONUP, 5000);
    EXPECT_EQ(0, State().bDrag);
    EXPECT_NE(bar, ::GetCapture());
    Mouse(WM_MOUSEMOVE, thumb0);
    EXPECT_EQ(10, Pos()) << "no drag after the release";
}

TEST_F(TrackBarTest, Keys) {
    // The steps run in sequence, each starting from the position the previous one left. Left, Up
    // and Page Up lower the value; the last row shows that a step at the minimum changes nothing.
    const struct {
        UINT key;
        LRESULT want;
    } cases[] = {{VK_END, 10}, {VK_PRIOR, 7}, {VK_LEFT, 6}, {VK_UP, 5},   {VK_HOME, 0},
                 {VK_NEXT, 3}, {VK_RIGHT, 4}, {VK_DOWN, 5}, {VK_HOME, 0}, {VK_LEFT, 0}};
    for (const auto& c : cases) {
        Key(WM_KEYDOWN, c.key);
        Key(WM_KEYUP, c.key);
        EXPECT_EQ(c.want, Pos()) << c.key;
    }
    ::EnableWindow(bar, FALSE);
    // Disabling a window stops real input but not sent messages, so the bar itself has to ignore
    // these.
    Key(WM_KEYDOWN, VK_END);
    Mouse(WM_LBUTTONDOWN, kWidth - 1);
    EXPECT_EQ(0, Pos()) << "a disabled bar takes no input";
}

TEST_F(TrackBarTest, HeldArrowRepeatsOnTheTimerUntilReleased) {
    // The wide range keeps the repeat from reaching an end while the test waits.
    Cmd(TRKCMD_SET_RANGE, MAKELPARAM(0, 1000));
    Key(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(1, Pos()) << "one step at once";
    PumpFor(300);
    EXPECT_EQ(1, Pos()) << "no repeat before the key repeats";
    // The first message with the repeat bit switches the bar to its own timer. Further ones are
    // swallowed, so the speed does not depend on the keyboard's repeat rate.
    Key(WM_KEYDOWN, VK_RIGHT, true);
    Key(WM_KEYDOWN, VK_RIGHT, true);
    EXPECT_EQ(1, Pos()) << "repeats of the key itself do not step";
    EXPECT_EQ(TrackKeyState::Repeating, State().keyState);
    PumpFor(550);
    const LRESULT held = Pos();
    // The limits are wide because timer messages come late on a busy machine; just a plausible
    // number of steps is checked, not the exact period.
    EXPECT_GE(held, 3);
    EXPECT_LE(held, 7);
    Key(WM_KEYUP, VK_RIGHT);
    EXPECT_EQ(TrackKeyState::None, State().keyState);
    PumpFor(300);
    EXPECT_EQ(held, Pos()) << "released: the repeat stops";

    // Another key during the repeat stops it too.
    Key(WM_KEYDOWN, VK_LEFT);
    Key(WM_KEYDOWN, VK_LEFT, true);
    PumpFor(250);
    Key(WM_KEYDOWN, VK_SHIFT);
    const LRESULT stopped = Pos();
    EXPECT_LT(stopped, held);
    PumpFor(300);
    EXPECT_EQ(stopped, Pos());

    // Losing the focus stops it as well.
    ::SetFocus(bar);
    // The bar must hold the focus first, since Windows sends WM_KILLFOCUS to the window that loses
    // it.
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYDOWN, VK_RIGHT, true);
    ::SetFocus(parent.Hwnd());
    const LRESULT unfocused = Pos();
    PumpFor(300);
    EXPECT_EQ(unfocused, Pos());
    EXPECT_EQ(0, State().bFocus);
}

// The modal loops of this thread give the arrow keys to the bar, each exactly once.
TEST_F(TrackBarTest, MessageFilterBringsArrowsToTheBar) {
    Cmd(TRKCMD_SET_POS, 5);
    const struct {
        UINT key;
        LRESULT want;
    } cases[] = {{VK_LEFT, 4}, {VK_UP, 3}, {VK_RIGHT, 4}, {VK_DOWN, 5}};
    // CallMsgFilter does what a modal loop does before dispatching: it offers the message to the
    // thread's hooks. A nonzero return means the message is consumed, so the bar must already have
    // stepped inside the hook.
    for (const auto& c : cases) {
        MSG down{bar, WM_KEYDOWN, c.key, KeyLParam(false), 0, {}};
        MSG up{bar, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001), 0, {}};
        EXPECT_TRUE(::CallMsgFilterA(&down, MSGF_DIALOGBOX)) << c.key;
        EXPECT_TRUE(::CallMsgFilterA(&up, MSGF_DIALOGBOX)) << c.key;
        EXPECT_EQ(c.want, Pos()) << c.key;
    }
    // End is not an arrow key, and the next message is for another window; both are left to the
    // loop and the position stays 5.
    MSG other{bar, WM_KEYDOWN, VK_END, KeyLParam(false), 0, {}};
    EXPECT_FALSE(::CallMsgFilterA(&other, MSGF_DIALOGBOX));
    MSG elsewhere{parent.Hwnd(), WM_KEYDOWN, VK_LEFT, KeyLParam(false), 0, {}};
    EXPECT_FALSE(::CallMsgFilterA(&elsewhere, MSGF_DIALOGBOX));
    EXPECT_EQ(5, Pos());
}

// A dialog template in memory: one track bar (id 100) in a 150 x 40 DLU dialog.
std::vector<WORD> TrackBarDialog() {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const wchar_t* s) {
        for (; *s; ++s) t.push_back(*s);
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    dword(0);
    t.push_back(1);
    for (WORD v : {0, 0, 150, 40}) t.push_back(v);
    t.push_back(0);  // menu
    t.push_back(0);  // class
    text(L"modal");
    // The size counts 16-bit words, so an odd size is two bytes off a DWORD boundary. Here the
    // header takes 17 words and is padded to 18.
    if (t.size() % 2) t.push_back(0);  // items on DWORD boundaries
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    dword(0);
    for (WORD v : {7, 7, 136, 20}) t.push_back(v);
    t.push_back(100);
    text(L"KVTrackBarLIB");
    text(L"");
    t.push_back(0);  // no creation data
    return t;
}

// A position of -1 after the run means that WM_APP never got to read it.
struct ModalRun {
    LRESULT position = -1;
    int steps = 0;
};

INT_PTR CALLBACK ModalProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer. The range and position commands sent there
    // notify nobody, so no WM_HSCROLL needs it earlier.
    auto* run = reinterpret_cast<ModalRun*>(::GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            ::SetWindowLongPtrA(dlg, DWLP_USER, lParam);
            // The keys are posted, not sent, so that the dialog's own modal loop fetches them.
            // WM_APP is posted last and therefore reads the position after the keys are done.
            HWND bar = ::GetDlgItem(dlg, 100);
            ::SendMessageA(bar, WM_USER, TRKCMD_SET_RANGE, MAKELPARAM(0, 10));
            ::SendMessageA(bar, WM_USER, TRKCMD_SET_POS, 5);
            ::SetFocus(bar);
            ::PostMessageA(bar, WM_KEYDOWN, VK_RIGHT, 1);
            ::PostMessageA(bar, WM_KEYUP, VK_RIGHT, static_cast<LPARAM>(0xC0000001));
            ::PostMessageA(bar, WM_KEYDOWN, VK_LEFT, 1);
            ::PostMessageA(bar, WM_KEYDOWN, VK_DOWN, 1);
            ::PostMessageA(bar, WM_KEYDOWN, VK_DOWN, 1);
            ::PostMessageA(dlg, WM_APP, 0, 0);
            // FALSE tells the dialog manager to leave the focus where it was just set.
            return FALSE;
        }
        case WM_HSCROLL:
            ++run->steps;
            return TRUE;
        case WM_APP:
            run->position = ::SendDlgItemMessageA(dlg, 100, WM_USER, TRKCMD_GET_POS, 0);
            ::EndDialog(dlg, IDOK);
            return TRUE;
        default:
            (void)wParam;
            return FALSE;
    }
}

TEST_F(TrackBarTest, ArrowsInsideAModalDialogStepOnce) {
    const std::vector<WORD> tmpl = TrackBarDialog();
    ModalRun run;
    const INT_PTR result = ::DialogBoxIndirectParamA(
        ::GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()),
        parent.Hwnd(), &ModalProc, reinterpret_cast<LPARAM>(&run));
    EXPECT_EQ(IDOK, result);
    // From 5 the keys give 6, 5, 6 and 7. The step count matters too: a right and a left each
    // handled twice would cancel out in the position.
    EXPECT_EQ(7, run.position) << "right, left, down, down: each once";
    EXPECT_EQ(4, run.steps);
}

TEST_F(TrackBarTest, PaintingShowsTheThumbAndItsHatchOnlyWhenEnabled) {
    Cmd(TRKCMD_SET_POS, 5);
    const COLORREF sentinel = 0x123456;
    const int x = TrackXOfValue(State(), 5);
    CCanvas enabled(kWidth, kHeight, sentinel);
    enabled.Print(bar);
    EXPECT_EQ(sentinel, enabled.At(1, kHeight - 1)) << "the teal background is transparent";
    // Teal in COLORREF order, RGB(0, 128, 128). None of it may show, because the bar leaves its
    // background to whatever lies beneath.
    EXPECT_EQ(0, enabled.Count(0x808000));
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The hatch is looked for in a small rectangle around the thumb's centre, and the same
    // rectangle must hold no shadow colour once the bar is disabled.
    const int hatchEnabled = enabled.Count(shadow, x - 2, 5, x + 3, 12);
    EXPECT_GT(hatchEnabled, 0);
    ::EnableWindow(bar, FALSE);
    CCanvas disabled(kWidth, kHeight, sentinel);
    disabled.Print(bar);
    EXPECT_EQ(0, disabled.Count(shadow, x - 2, 5, x + 3, 12));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), disabled.At(x, 8));
}

}  // namespace
