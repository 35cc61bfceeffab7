// The ink meter as a window: what it draws (through WM_PRINTCLIENT), what it tells its
// parent, what it invalidates, and the class registration.
#include <gtest/gtest.h>

#include "control_test_env.h"
#include "window/controls/control_classes.h"
#include "window/controls/ink_meter.h"
#include "window/controls/ink_meter_defs.h"
#include "window/controls/ink_meter_painter.h"

namespace {

// Drives the ink meter with WM_USER commands and checks the results in three places: the pixels it
// prints onto a canvas, the words of its state, and what reaches its parent window. The fixture
// registers the window classes, creates meters as children of a test parent and undoes both after
// each test. Its helpers pack a command's values into a block of 32-bit words and send it. The
// painter test leaves out the window and applies commands straight to a state, so that it can
// choose the resolution. The last test stands outside the fixture because it must see the classes
// unregistered first. Colours are COLORREF values, with red in the lowest byte.
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kWhite = 0xFFFFFF;
// The starting colour of every canvas; a pixel that still has it after printing was not painted by
// the meter.
constexpr COLORREF kSentinel = 0x123456;
constexpr COLORREF kAmber = RGB(250, 190, 20);
constexpr COLORREF kRed = RGB(215, 35, 35);
constexpr int kWidth = 40, kHeight = 80;

// Command 13's block for a yellow bar at position 1 with the sample marks, sending no clicks.
InkMeterBlock YellowBarInit() {
    InkMeterBlock init{};
    init.words[INKBLK_KIND] = INKCOLOR_YELLOW;
    const auto m = reinterpret_cast<uintptr_t>(ResourceModule());
    // The block holds only 32-bit words, so the module handle travels in two halves:
    // 0x7FF612340000 becomes 0x12340000 in the low word and 0x7FF6 in the high word.
    init.words[INKBLK_MODULE_LOW] = static_cast<int32_t>(m);
    init.words[INKBLK_MODULE_HIGH] = static_cast<int32_t>(m >> 32);
    init.words[INKBLK_POSITION] = 1;
    init.words[INKBLK_FULL_SCALE] = 100;
    init.words[INKBLK_PARAM2] = -1;
    return init;
}

class InkMeterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(nullptr, ResourceModule());
        // Each registration here is matched by the one in TearDown, which Google Test runs even
        // when an assertion in SetUp fails.
        ASSERT_TRUE(RegisterInkMeterClasses(ResourceModule()));
        ASSERT_NE(nullptr, parent.Hwnd());
    }
    void TearDown() override {
        // The windows go first, because Windows refuses to unregister a class that still has
        // windows. The parent is a member and so is destroyed only after TearDown.
        for (HWND h : meters) ::DestroyWindow(h);
        UnregisterInkMeterClasses(ResourceModule());
    }

    HWND Meter(int width = kWidth, int height = kHeight) {
        // The position (10, 10) is what the repaint test expects to find in the parent's update
        // rectangle. For a child window the menu argument is its control identifier, here 390.
        HWND h = ::CreateWindowExA(0, kInkMeterClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, width,
                                   height, parent.Hwnd(), reinterpret_cast<HMENU>(390),
                                   ResourceModule(), nullptr);
        meters.push_back(h);
        return h;
    }
    static void Send(HWND meter, int32_t command, const InkMeterBlock* block) {
        // The command number is the wParam and the block's address the lParam. SendMessage returns
        // only after the meter has handled the command, so callers may pass a block on their
        // stack. Unknown commands and null blocks must return 0 as well.
        EXPECT_EQ(0, ::SendMessageA(meter, WM_USER, command, reinterpret_cast<LPARAM>(block)));
    }
    // As the status window sets a tank up: white, then colour, position 1, scale 100.
    static void SetUpTank(HWND meter, int32_t colour, HMODULE module, bool opaque = true,
                          int32_t click = -1) {
        // A meter that gets no background command stays transparent; the tests of that state pass
        // false here.
        if (opaque) {
            InkMeterBlock white{};
            white.words[0] = 0xFFFFFF;
            Send(meter, INKCMD_BACKGROUND, &white);
        }
        InkMeterBlock init{};
        init.words[INKBLK_KIND] = colour;
        const auto m = reinterpret_cast<uintptr_t>(module);
        init.words[INKBLK_MODULE_LOW] = static_cast<int32_t>(m);
        init.words[INKBLK_MODULE_HIGH] = static_cast<int32_t>(m >> 32);
        init.words[INKBLK_POSITION] = 1;
        // With a full scale of 100, the levels the tests send can be read as percentages.
        init.words[INKBLK_FULL_SCALE] = 100;
        init.words[INKBLK_PARAM2] = click;
        Send(meter, INKCMD_TANK_INIT, &init);
    }
    static void Level(HWND meter, int32_t command, int32_t level, int32_t p1 = 0, int32_t p2 = 0) {
        InkMeterBlock b{};
        // The level goes in word 1 for tank and bar commands alike; words not set here stay 0.
        b.words[1] = level;
        b.words[INKBLK_PARAM1] = p1;
        b.words[INKBLK_PARAM2] = p2;
        Send(meter, command, &b);
    }

    CTestParent parent;
    std::vector<HWND> meters;
};

TEST_F(InkMeterTest, LevelsDrawClamped) {
    const struct {
        int32_t level;
        bool topFilled, bottomFilled;
    } cases[] = {{150, true, true},
                 {100, true, true},
                 {50, false, true},
                 {0, false, false},
                 {-5, false, false}};
    HWND meter = Meter();
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule());
    // One meter runs through all the cases from full to empty, so each lower level must also clear
    // the fill drawn before it. Levels 150 and -5 have to look like 100 and 0.
    for (const auto& c : cases) {
        Level(meter, INKCMD_TANK_LEVEL, c.level);
        CCanvas canvas(kWidth, kHeight, kSentinel);
        canvas.Print(meter);
        // The front face's middle column, just under the lid and just above the floor.
        const int x = kWidth / 3;
        // On the 40 by 80 canvas the probes are (13, 14) and (13, 76); at level 50 only the lower
        // one is cyan.
        EXPECT_EQ(c.topFilled, canvas.At(x, 14) == kCyan) << c.level;
        EXPECT_EQ(c.bottomFilled, canvas.At(x, kHeight - 4) == kCyan) << c.level;
        if (!c.bottomFilled) {
            // An empty tank may show no ink on any of its faces, not just at the probe.
            EXPECT_EQ(0, canvas.Count(kCyan)) << c.level;
            EXPECT_EQ(kWhite, canvas.At(x, kHeight - 4)) << c.level;
        }
        EXPECT_EQ(0, canvas.Count(kSentinel)) << "opaque: every pixel drawn";
    }
}

TEST_F(InkMeterTest, DisabledDrawsButtonFaceWithoutFill) {
    HWND meter = Meter();
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule());
    Level(meter, INKCMD_TANK_WARNING, 80);
    ::EnableWindow(meter, FALSE);
    const InkMeterState* state = CInkMeter::StateOf(meter);
    ASSERT_NE(nullptr, state);
    // Disabling overwrites the level of 80 in the state itself, not just in the picture.
    EXPECT_EQ(0, state->words[1]);
    EXPECT_EQ(0, state->words[INKW_ENABLED]);

    CCanvas canvas(kWidth, kHeight, kSentinel);
    canvas.Print(meter);
    EXPECT_EQ(0, canvas.Count(kCyan));
    EXPECT_EQ(0, canvas.Count(kAmber)) << "no mark while disabled";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.At(kWidth / 3, kHeight / 2));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.At(kWidth / 3, kHeight - 4));
}

TEST_F(InkMeterTest, TransparentUntilCommand26) {
    HWND meter = Meter();
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule(), false);
    Level(meter, INKCMD_TANK_LEVEL, 60);
    {
        CCanvas canvas(kWidth, kHeight, kSentinel);
        canvas.Print(meter);
        EXPECT_EQ(kSentinel, canvas.At(0, 0)) << "the dialog shows through";
        EXPECT_EQ(0, canvas.Count(0x808000)) << "the key colour never reaches the screen";
        EXPECT_GT(canvas.Count(kCyan), 100);
    }
    // The background command alone turns the same meter opaque, with no second set-up; its colour
    // fills even the corner where the canvas showed through.
    InkMeterBlock back{};
    back.words[0] = 0x00FF00;
    Send(meter, INKCMD_BACKGROUND, &back);
    CCanvas canvas(kWidth, kHeight, kSentinel);
    canvas.Print(meter);
    EXPECT_EQ(0x00FF00u, canvas.At(0, 0));
    EXPECT_EQ(0, canvas.Count(kSentinel));
}

TEST_F(InkMeterTest, RepaintsItselfWhenOpaqueAndTheDialogBehindOtherwise) {
    HWND meter = Meter();
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule(), false);
    // Pumping lets the paints left over from creation and set-up run, and validating both windows
    // empties their update regions. Whatever is invalid afterwards comes from the level command
    // alone.
    PumpFor(50);
    RECT rc;
    ::ValidateRect(parent.Hwnd(), nullptr);
    ::ValidateRect(meter, nullptr);
    Level(meter, INKCMD_TANK_LEVEL, 30);
    // A transparent meter needs the dialog redrawn behind it, so it invalidates its own area of
    // the parent. The rectangle is in the parent's client coordinates: left 10, bottom 10 + 80 =
    // 90.
    EXPECT_TRUE(::GetUpdateRect(parent.Hwnd(), &rc, FALSE));
    EXPECT_EQ(10, rc.left);
    EXPECT_EQ(10 + kHeight, rc.bottom);

    InkMeterBlock white{};
    white.words[0] = 0xFFFFFF;
    Send(meter, INKCMD_BACKGROUND, &white);
    PumpFor(50);
    ::ValidateRect(parent.Hwnd(), nullptr);
    ::ValidateRect(meter, nullptr);
    Level(meter, INKCMD_TANK_LEVEL, 40);
    // An opaque meter covers its whole area, so the parent must stay valid and only the meter is
    // repainted.
    EXPECT_FALSE(::GetUpdateRect(parent.Hwnd(), &rc, FALSE));
    EXPECT_TRUE(::GetUpdateRect(meter, &rc, FALSE));
}

TEST_F(InkMeterTest, MarksFromTheResourceModule) {
    const int wide = 60;
    HWND meter = Meter(wide);
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule());
    const InkMeterState* state = CInkMeter::StateOf(meter);
    // For the greyed command, the first parameter says whether there is a mark and the second
    // picks error (1) or warning (0). The order matters, as all cases share one meter: the marks
    // run 15000, 15001, 15001, 15000, then none, so marks must be both replaced and removed.
    const struct {
        int32_t command, level, p1, p2;
        int mark;
        COLORREF colour;
    } cases[] = {
        {INKCMD_TANK_WARNING, 12, 0, 0, 15000, kAmber},  // the 32 pixel mark fits the width
        {INKCMD_TANK_ERROR, 0, 0, 0, 15001, kRed},
        {INKCMD_TANK_GREYED, 0, 1, 1, 15001, kRed},
        {INKCMD_TANK_GREYED, 0, 1, 0, 15000, kAmber},
        {INKCMD_TANK_GREYED, 0, 0, 0, 0, 0},
        {INKCMD_TANK_LEVEL, 40, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.command == INKCMD_TANK_ERROR) {
            // The error command carries no level and has to work without a block.
            Send(meter, c.command, nullptr);
        } else {
            Level(meter, c.command, c.level, c.p1, c.p2);
        }
        CCanvas canvas(wide, kHeight, kSentinel);
        canvas.Print(meter);
        EXPECT_EQ(c.mark, state->words[INKW_MARK_BITMAP]) << c.command;
        if (c.mark != 0) {
            // Four consecutive words hold left, top, right and bottom.
            const int* r = &state->words[INKW_MARK_RECT];
            EXPECT_EQ(32, r[2] - r[0]);
            EXPECT_GT(canvas.Count(c.colour, r[0], r[1], r[2], r[3]), 100) << c.command;
            // The mask keeps the corners of the mark's square in the background colour.
            EXPECT_EQ(kWhite, canvas.At(r[0], r[3] - 1)) << c.command;
        } else {
            EXPECT_EQ(0, canvas.Count(kAmber) + canvas.Count(kRed)) << c.command;
        }
    }
    // Style 25 greys the tank: cyan becomes (50, 205, 205).
    Level(meter, INKCMD_TANK_GREYED, 100, 0, 0);
    CCanvas canvas(wide, kHeight, kSentinel);
    canvas.Print(meter);
    EXPECT_GT(canvas.Count(RGB(50, 205, 205)), 100);
    EXPECT_EQ(0, canvas.Count(kCyan));
}

TEST_F(InkMeterTest, NoMarkModuleDrawsWithoutMarks) {
    HWND meter = Meter(60);
    // A null module makes both handle words 0. The warning command is still accepted, but no mark
    // bitmap is chosen.
    SetUpTank(meter, INKCOLOR_CYAN, nullptr);
    Level(meter, INKCMD_TANK_WARNING, 50);
    CCanvas canvas(60, kHeight, kSentinel);
    canvas.Print(meter);
    EXPECT_EQ(0, CInkMeter::StateOf(meter)->words[INKW_MARK_BITMAP]);
    EXPECT_EQ(0, canvas.Count(kAmber));
    EXPECT_GT(canvas.Count(kCyan), 100) << "the tank is drawn all the same";
}

TEST_F(InkMeterTest, BarWithWarningMarkAndPercentage) {
    HWND meter = Meter(40, 120);
    const InkMeterBlock init = YellowBarInit();
    Send(meter, INKCMD_BAR_INIT, &init);
    Level(meter, INKCMD_BAR_WARNING, 37);
    CCanvas canvas(40, 120, kSentinel);
    canvas.Print(meter);
    const InkMeterState* state = CInkMeter::StateOf(meter);
    EXPECT_EQ(15012, state->words[INKW_MARK_BITMAP]) << "the 12 pixel mark fits the strip";
    const int* text = &state->words[INKW_TEXT_RECT];
    // The percentage strip ends at the window's bottom edge, so black pixels inside it are the
    // digits.
    EXPECT_EQ(120, text[3]);
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), text[0], text[1], text[2], text[3]), 5) << "37%";
    EXPECT_GT(canvas.Count(0x00FFFF), 200) << "yellow fill";
}

// The painter at the resolutions a status window meets: the percentage strip, its font and
// the mark grow with the resolution; the mark is drawn from the next larger variant.
TEST(InkMeterPainter, StripAndMarkScaleWithTheResolution) {
    ASSERT_NE(nullptr, ResourceModule());
    // Sizes grow from those at 96 dpi, and halves round up: at 144 dpi the strip is 15 * 144 / 96
    // = 22.5, so 23, and the mark is 12 * 1.5 = 18.
    const struct { int dpi, strip, mark; } cases[] = {{96, 15, 12}, {144, 23, 18}, {192, 30, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        InkMeterState state;
        InitInkMeterState(state);
        const InkMeterBlock init = YellowBarInit();
        ApplyInkMeterCommand(state, INKCMD_BAR_INIT, &init);
        InkMeterBlock level{};
        level.words[1] = 37;
        ApplyInkMeterCommand(state, INKCMD_BAR_WARNING, &level);

        const int width = 60, height = 180;
        UniqueDc dc(::CreateCompatibleDC(nullptr));
        UniqueGdiObject bitmap(::CreateBitmap(width, height, 1, 32, nullptr));
        // A new memory DC holds only a one-pixel monochrome bitmap, so a 32-bit one is selected
        // for drawing. Destruction runs in reverse order: the bitmap is deselected before it is
        // deleted, and the DC goes last.
        ScopedSelect select(dc.get(), bitmap.get());
        CInkMeterPainter(state, dc.get(), width, height, c.dpi).Draw();

        // The commands know neither size nor resolution, so the strip and mark measurements are in
        // the state only after Draw.
        const int* text = &state.words[INKW_TEXT_RECT];
        EXPECT_EQ(c.strip, text[3] - text[1]);
        EXPECT_EQ(height, text[3]);
        EXPECT_EQ(15012, state.words[INKW_MARK_BITMAP]) << "the smallest mark, scaled";
        EXPECT_EQ(c.mark, state.words[INKW_MARK_SIZE]);
        const int* mark = &state.words[INKW_MARK_RECT];
        EXPECT_EQ(c.mark, mark[3] - mark[1]);
        // The mark is drawn at its full size: its amber reaches both halves of its square.
        int amberTop = 0, amberBottom = 0, ink = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF p = ::GetPixel(dc.get(), x, y);
                // Yellow is counted before the skip below and so over the whole bitmap; amber is
                // counted only inside the mark's rectangle, whose right and bottom edges are
                // exclusive.
                if (p == 0x00FFFF) ++ink;
                if (x < mark[0] || x >= mark[2] || y < mark[1] || y >= mark[3]) continue;
                const bool amber = GetRValue(p) > 200 && GetGValue(p) > 140 && GetBValue(p) < 90;
                // The conditional picks one of the two counters itself, and the increment then
                // applies to that variable.
                if (amber) ++(y < (mark[1] + mark[3]) / 2 ? amberTop : amberBottom);
            }
        }
        EXPECT_GT(amberTop, 0);
        EXPECT_GT(amberBottom, 0);
        EXPECT_GT(ink, 200) << "yellow fill";
    }
}

TEST_F(InkMeterTest, ClickSendsTheCommandToTheParent) {
    HWND meter = Meter();
    SetUpTank(meter, INKCOLOR_CYAN, ResourceModule(), true, 0x14321);
    ::SendMessageA(meter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Nothing pumps messages before this check, so the meter has to send its notification rather
    // than post it.
    ASSERT_EQ(1u, parent.messages.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), parent.messages[0].msg);
    // Only the low 16 bits of the click word are the command: 0x14321 arrives as 0x4321, with a
    // notification code of 0 in the high word.
    EXPECT_EQ(0x4321u, parent.messages[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(meter), parent.messages[0].lParam);

    HWND silent = Meter();
    // The value -1 means that no message is sent, not that command 0xFFFF is; the count stays at
    // the first meter's one.
    SetUpTank(silent, INKCOLOR_CYAN, ResourceModule(), true, -1);
    ::SendMessageA(silent, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(1u, parent.messages.size());
}

TEST_F(InkMeterTest, BadCommandsAreHarmless) {
    HWND meter = Meter();
    SetUpTank(meter, 99, ResourceModule());  // colour index beyond the palette
    Level(meter, INKCMD_TANK_LEVEL, 100);
    CCanvas canvas(kWidth, kHeight, kSentinel);
    canvas.Print(meter);
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(kWidth / 3, kHeight / 2)) << "unknown colours draw black";

    // This is a copy, because StateOf points at the live state, which the following commands could
    // change.
    const InkMeterState before = *CInkMeter::StateOf(meter);
    for (int32_t command : {28, 99, -1, 0x7FFFFFFF}) Send(meter, command, nullptr);
    const InkMeterState* after = CInkMeter::StateOf(meter);
    for (int i = 0; i < kInkStateWords; ++i) {
        // The style word is left out, so this test says nothing about whether an unknown command
        // changes it.
        if (i == INKW_STYLE) continue;
        EXPECT_EQ(before.words[i], after->words[i]) << "word " << i;
    }
    Send(meter, INKCMD_TANK_LEVEL, nullptr);  // a block command without a block
    // Without a block the level drops to 0 instead of keeping the earlier 100.
    EXPECT_EQ(0, after->words[1]);
}

TEST(InkMeterClasses, RegisteredTogetherAsGlobalNarrowClasses) {
    const HINSTANCE instance = ResourceModule();
    ASSERT_NE(nullptr, instance);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // This holds only if every earlier user in the process has given its registration back.
    ASSERT_FALSE(::GetClassInfoExA(instance, kInkMeterClassName, &wc));
    ASSERT_TRUE(RegisterInkMeterClasses(instance));
    ASSERT_TRUE(RegisterInkMeterClasses(instance)) << "a second user";
    for (const char* name : {kInkMeterClassName, kTrackBarClassName}) {
        ASSERT_TRUE(::GetClassInfoExA(instance, name, &wc)) << name;
        EXPECT_EQ(static_cast<UINT>(CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW), wc.style) << name;
        EXPECT_EQ(40, wc.cbWndExtra) << name;
        // Without a class brush, default background erasing paints nothing.
        EXPECT_EQ(nullptr, wc.hbrBackground) << name;
        // The window is destroyed at the end of each pass, so none is left to block the
        // unregistering below.
        UniqueWindow window(::CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                              instance, nullptr));
        ASSERT_TRUE(window.valid()) << name;
        EXPECT_FALSE(::IsWindowUnicode(window.get())) << name;
    }
    UnregisterInkMeterClasses(instance);
    // Registrations are counted: after two of them, the first release leaves the classes in place
    // and the second removes both together.
    EXPECT_TRUE(::GetClassInfoExA(instance, kInkMeterClassName, &wc)) << "still one user";
    UnregisterInkMeterClasses(instance);
    EXPECT_FALSE(::GetClassInfoExA(instance, kInkMeterClassName, &wc));
    EXPECT_FALSE(::GetClassInfoExA(instance, kTrackBarClassName, &wc));
}

}  // namespace
