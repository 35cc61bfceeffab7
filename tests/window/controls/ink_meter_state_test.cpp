// The ink meter's commands on its state block, and the drawing decisions taken from it.
#include <gtest/gtest.h>

#include <cstring>

#include "window/controls/ink_meter_state.h"

namespace {

// Words that are not named stay zero, and a later pair for the same index wins. The index is not
// checked, so it must lie inside the block.
InkMeterBlock Block(std::initializer_list<std::pair<int, int32_t>> words) {
    InkMeterBlock b{};
    for (auto [index, value] : words) b.words[index] = value;
    return b;
}

InkMeterState Fresh() {
    InkMeterState s;
    InitInkMeterState(s);
    return s;
}

// A tank meter at position pos with colour index colour, as the status window sets it up.
InkMeterState Tank(int32_t colour, int32_t pos) {
    InkMeterState s = Fresh();
    // PARAM2 ends up as the click command, and -1 is also its creation value, so this tank has no
    // click command.
    const InkMeterBlock init = Block({{INKBLK_KIND, colour},
                                      {INKBLK_POSITION, pos},
                                      {INKBLK_FULL_SCALE, 100},
                                      {INKBLK_PARAM1, 0},
                                      {INKBLK_PARAM2, -1}});
    ApplyInkMeterCommand(s, INKCMD_TANK_INIT, &init);
    return s;
}

// Later tests start from these values: enabled, no click command, not opaque, and all levels zero.
TEST(InkMeterState, CreationValues) {
    const InkMeterState s = Fresh();
    EXPECT_EQ(1, s.words[INKW_ENABLED]);
    EXPECT_EQ(-1, s.words[INKW_CLICK_COMMAND]);
    EXPECT_EQ(0x808000, s.words[INKW_BACKGROUND]);
    EXPECT_EQ(0, s.words[INKW_OPAQUE]);
    EXPECT_EQ(1, s.words[INKW_SHOW_PERCENT]);
    for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) EXPECT_EQ(0, s.words[i]);
}

TEST(InkMeterState, LevelsAreClampedAfterEveryCommand) {
    // The limits of int32_t are included so that clamping has to compare the raw value; arithmetic
    // on it first could overflow.
    const struct {
        int32_t command, level, want;
    } cases[] = {
        {INKCMD_TANK_LEVEL, 150, 100},    {INKCMD_TANK_LEVEL, -5, 0},
        {INKCMD_TANK_LEVEL, 42, 42},      {INKCMD_TANK_WARNING, 101, 100},
        {INKCMD_TANK_GREYED, -1, 0},      {INKCMD_BAR_LEVEL, 250, 100},
        {INKCMD_BAR_ERROR, INT32_MIN, 0}, {INKCMD_BAR_WARNING, INT32_MAX, 100},
    };
    for (const auto& c : cases) {
        InkMeterState s = Tank(INKCOLOR_CYAN, 3);
        // The tank sits at position 3, so the level is read from word 3 of the block and stored in
        // word 3 of the state: 150 comes out as 100.
        const InkMeterBlock b = Block({{3, c.level}});
        ApplyInkMeterCommand(s, c.command, &b);
        EXPECT_EQ(c.want, s.words[3]) << c.command << " " << c.level;
        // The command number itself is stored as the style, and the style later selects the
        // layout, the colour and the kind of drawing.
        EXPECT_EQ(c.command, s.words[INKW_STYLE]);
    }
    // Multi-value copies clamp every copied value.
    InkMeterState s = Fresh();
    // Word 1 is too high, word 2 too low and word 3 in range, so one copy covers both limits and
    // the unchanged case.
    const InkMeterBlock b = Block({{1, 120}, {2, -7}, {3, 50}, {4, 100}, {5, 0}, {6, 77}});
    ApplyInkMeterCommand(s, INKCMD_MULTI_LEVELS, &b);
    EXPECT_EQ(100, s.words[1]);
    EXPECT_EQ(0, s.words[2]);
    EXPECT_EQ(50, s.words[3]);
    EXPECT_EQ(0, s.words[6]) << "kind is not 7: five values only";
}

TEST(InkMeterState, TankSetUpAndCommandsOfTheStatusWindow) {
    InkMeterState s = Fresh();
    // The background command takes its colour from word 0 and also turns the meter opaque.
    const InkMeterBlock white = Block({{0, 0xFFFFFF}});
    ApplyInkMeterCommand(s, INKCMD_BACKGROUND, &white);
    EXPECT_EQ(0xFFFFFF, s.words[INKW_BACKGROUND]);
    EXPECT_EQ(1, s.words[INKW_OPAQUE]);

    // A 64-bit handle travels as two 32-bit words, here 0x12345678 and 0x00007FF6, and
    // InkMeterModule has to join them without loss.
    const uint64_t module = 0x00007FF612345678ull;
    const InkMeterBlock init = Block({{INKBLK_KIND, INKCOLOR_MAGENTA},
                                      {INKBLK_MODULE_LOW, static_cast<int32_t>(module)},
                                      {INKBLK_MODULE_HIGH, static_cast<int32_t>(module >> 32)},
                                      {INKBLK_POSITION, 2},
                                      {INKBLK_FULL_SCALE, 100},
                                      {INKBLK_PARAM1, 1},
                                      {INKBLK_PARAM2, 1234}});
    ApplyInkMeterCommand(s, INKCMD_TANK_INIT, &init);
    EXPECT_EQ(INKCOLOR_MAGENTA, s.words[INKW_KIND]);
    EXPECT_EQ(module, InkMeterModule(s));
    EXPECT_EQ(2, s.words[INKW_POSITION]);
    EXPECT_EQ(100, s.words[INKW_FULL_SCALE]);
    EXPECT_EQ(1, s.words[INKW_MARK_PLACEMENT]);
    EXPECT_EQ(1234, s.words[INKW_CLICK_COMMAND]);

    // From here on the commands build on one another: the position 2 from the set-up decides that
    // word 2 holds the level in each of them.
    ApplyInkMeterCommand(s, INKCMD_TANK_ERROR, nullptr);
    EXPECT_EQ(1, s.words[2]) << "error without data sets the level to 1";
    EXPECT_EQ(kInkErrorMark, InkTankMark(s));

    // For a warning, PARAM1 goes to the warning word. The mark must change from error to warning,
    // so the earlier error may not linger.
    const InkMeterBlock warn = Block({{2, 15}, {INKBLK_PARAM1, 7}});
    ApplyInkMeterCommand(s, INKCMD_TANK_WARNING, &warn);
    EXPECT_EQ(15, s.words[2]);
    EXPECT_EQ(7, s.words[INKW_WARNING]);
    EXPECT_EQ(kInkWarningMark, InkTankMark(s));

    // The greyed command uses the same two parameters differently: they land in the two error
    // words, and the pair selects the mark.
    const InkMeterBlock greyed = Block({{2, 3}, {INKBLK_PARAM1, 1}, {INKBLK_PARAM2, 0}});
    ApplyInkMeterCommand(s, INKCMD_TANK_GREYED, &greyed);
    EXPECT_EQ(1, s.words[INKW_ERROR1]);
    EXPECT_EQ(0, s.words[INKW_ERROR2]);
    EXPECT_EQ(kInkWarningMark, InkTankMark(s)) << "(1, 0) shows the warning mark";

    // Level 0 with the pair (0, 0) has to remove the mark that (1, 0) left behind.
    const InkMeterBlock empty{};
    ApplyInkMeterCommand(s, INKCMD_TANK_GREYED, &empty);
    EXPECT_EQ(0, s.words[2]);
    EXPECT_EQ(0, InkTankMark(s)) << "the clearing call leaves no mark";
}

// Nothing outside words 1..13 changes when a command names a position outside them, and an
// unknown command changes nothing but the style.
TEST(InkMeterState, BadInputStaysInsideTheValues) {
    // The kind column serves KIND_LEVEL and KIND_CLEAR, which bring no position in their block and
    // find it in the kind word. KIND_INIT brings its own, -3, in the block.
    const struct {
        const char* what;
        int32_t command;
        InkMeterBlock block;
        int32_t kind;  // kind word set first
    } cases[] = {
        {"tank position 50", INKCMD_TANK_INIT, Block({{INKBLK_POSITION, 50}}), 0},
        {"tank position -1", INKCMD_TANK_INIT, Block({{INKBLK_POSITION, -1}}), 0},
        {"kind position 64", INKCMD_KIND_LEVEL, Block({}), 64},
        {"kind position 14", INKCMD_KIND_CLEAR, Block({}), 14},
        {"kind position -3", INKCMD_KIND_INIT, Block({{INKBLK_KIND, -3}}), 0},
        {"unknown 99", 99, Block({{0, 1}, {1, 2}, {INKBLK_POSITION, 3}}), 0},
        {"unknown -1", -1, Block({{0, 1}}), 0},
    };
    for (const auto& c : cases) {
        InkMeterState s = Fresh();
        s.words[INKW_KIND] = c.kind;
        // The stored position is invalid as well, so a command that falls back on it has no valid
        // word to write either.
        s.words[INKW_POSITION] = 99;
        // Words 1 to 13 become 41 to 53. They are nonzero, so a stray clear shows, and within 0 to
        // 100, so clamping leaves them as they are.
        for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) s.words[i] = 40 + i;
        const InkMeterState before = s;
        ApplyInkMeterCommand(s, c.command, &c.block);
        for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) {
            EXPECT_EQ(before.words[i], s.words[i]) << c.what << " word " << i;
        }
        EXPECT_EQ(c.command, s.words[INKW_STYLE]) << c.what;
        if (c.command == 99 || c.command == -1) {
            // For unknown commands the whole state is compared, not just the values; the style is
            // the one permitted difference.
            InkMeterState expect = before;
            expect.words[INKW_STYLE] = c.command;
            EXPECT_EQ(0, std::memcmp(&expect, &s, sizeof s)) << c.what;
        }
    }
    // A missing block reads as zeros.
    InkMeterState s = Tank(INKCOLOR_BLACK, 1);
    // Set to a nonzero level first, so that the 0 below proves that the command wrote it.
    s.words[1] = 60;
    ApplyInkMeterCommand(s, INKCMD_TANK_LEVEL, nullptr);
    EXPECT_EQ(0, s.words[1]);
}

TEST(InkMeterState, DisablingClearsTheValues) {
    InkMeterState s = Tank(INKCOLOR_YELLOW, 4);
    const InkMeterBlock b = Block({{4, 80}});
    ApplyInkMeterCommand(s, INKCMD_TANK_LEVEL, &b);
    // The level was 80 at position 4. Disabling erases it, so enabling the meter again does not
    // bring the old level back.
    SetInkMeterEnabled(s, false);
    EXPECT_EQ(0, s.words[INKW_ENABLED]);
    EXPECT_EQ(0, s.words[4]);
    // The caller supplies the button face colour, and a disabled meter returns it in place of
    // yellow.
    EXPECT_EQ(0xF0F0F0u, InkFillColour(s, 0xF0F0F0)) << "button face";
    EXPECT_EQ(0, InkTankMark(s));
    // No separate enable call is needed: the next level command switches the meter on again.
    ApplyInkMeterCommand(s, INKCMD_TANK_LEVEL, &b);
    EXPECT_EQ(1, s.words[INKW_ENABLED]) << "every command enables";
}

TEST(InkMeterState, CommandsThatSetFixedValues) {
    // want1 and want6 are the expected words 1 and 6, the first and last of the longest
    // multi-value copy.
    const struct {
        int32_t command, kind;
        int32_t want1, want6;
    } cases[] = {
        {INKCMD_SINGLE_FIVE, 0, 5, 9},    {INKCMD_SINGLE_CLEAR, 0, 0, 9},
        {INKCMD_MULTI_WARNING, 4, 5, 9},   // layout kind 1: five values set to 5
        {INKCMD_MULTI_WARNING, 7, 5, 5},   // kind 7: six values
        {INKCMD_MULTI_WARNING, 2, 33, 9},  // layout kind 2: copied
        {INKCMD_MULTI_CLEAR, 7, 0, 0},    {INKCMD_NOTHING, 0, 9, 9},
    };
    for (const auto& c : cases) {
        InkMeterState s = Fresh();
        s.words[INKW_KIND] = c.kind;
        // The 9 marks words that a command leaves alone. MULTI_WARNING with kind 4 sets five words
        // to 5, so word 6 still reads 9; with kind 7 it reads 5.
        for (int i = 1; i <= 6; ++i) s.words[i] = 9;
        // The block's 33 differs from both the fixed 5 and the initial 9, so the result tells
        // copied, set and untouched words apart.
        const InkMeterBlock b = Block({{1, 33}, {2, 33}, {3, 33}, {4, 33}, {5, 33}, {6, 33}});
        ApplyInkMeterCommand(s, c.command, &b);
        EXPECT_EQ(c.want1, s.words[1]) << c.command << " kind " << c.kind;
        EXPECT_EQ(c.want6, s.words[6]) << c.command << " kind " << c.kind;
    }
    InkMeterState s = Fresh();
    ApplyInkMeterCommand(s, INKCMD_EXTRA, nullptr);
    EXPECT_EQ(1, s.words[INKW_EXTRA]);
}

TEST(InkMeterState, LayoutKinds) {
    // For the multi-value styles 5 to 8 and 20 the kind decides: 2 and 3 give layout 2, 4 gives 1,
    // 5 and 8 give 7. Unknown styles such as 99 and -1 fall to layout 6.
    const struct {
        int32_t style, kind, want;
    } cases[] = {
        {0, 0, 0},  {3, 9, 0}, {19, 0, 0}, {5, 2, 2},  {8, 3, 2},  {20, 5, 7}, {6, 8, 7},
        {7, 4, 1},  {9, 0, 3}, {12, 0, 3}, {13, 0, 4}, {16, 0, 4}, {18, 0, 4}, {21, 0, 5},
        {25, 0, 5}, {4, 0, 6}, {17, 0, 6}, {26, 0, 6}, {99, 0, 6}, {-1, 0, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, InkLayoutKind(c.style, c.kind)) << c.style << "/" << c.kind;
    }
}

TEST(InkMeterState, PercentLevel) {
    // Arguments are style, kind and position. The style and kind give the layout, which determines
    // the words that the percentage is read from.
    auto with = [](int32_t style, int32_t kind, int32_t pos) {
        InkMeterState s = Fresh();
        s.words[INKW_STYLE] = style;
        s.words[INKW_KIND] = kind;
        s.words[INKW_POSITION] = pos;
        // The leading 0 is a filler that lines up values[i] with word i. The other values all
        // differ, so each result shows which word was read.
        const int32_t values[] = {0, 70, 60, 50, 40, 30, 20, 10, 15, 25, 35, 45, 55, 65};
        for (int i = 1; i <= 13; ++i) s.words[i] = values[i];
        return s;
    };
    // Traced with the table: words 2 to 4 hold 60, 50 and 40, so the smallest is 40; words 2 and 5
    // hold 60 and 30, giving 30; word 7 holds 10.
    EXPECT_EQ(70, InkPercentLevel(with(1, 0, 0)));    // kind 0: word 1
    EXPECT_EQ(40, InkPercentLevel(with(6, 4, 0)));    // kind 1: smallest of 2..4
    EXPECT_EQ(0, InkPercentLevel(with(6, 1, 0)));     // kind 1 naming no word
    EXPECT_EQ(30, InkPercentLevel(with(7, 2, 0)));    // kind 2: min(word 2, word 5)
    EXPECT_EQ(20, InkPercentLevel(with(7, 3, 0)));    // min(word 3, word 6)
    EXPECT_EQ(10, InkPercentLevel(with(11, 7, 0)));   // kind 3: value at the kind position
    EXPECT_EQ(0, InkPercentLevel(with(11, 40, 0)));   // kind 3 outside the values
    EXPECT_EQ(30, InkPercentLevel(with(20, 5, 0)));   // kind 7: smallest of 2..5
    EXPECT_EQ(50, InkPercentLevel(with(15, 0, 3)));   // bar: the meter's position
    EXPECT_EQ(0, InkPercentLevel(with(15, 0, 200)));  // position outside the values
    EXPECT_EQ(0, InkPercentLevel(with(4, 0, 3)));     // kind 6

    // Having a percent level is not enough to have it drawn: the bars 11 and 15 and multi-value
    // kind 2 show it, kind 4 and tank style 23 do not.
    EXPECT_TRUE(InkDrawsPercent(with(11, 0, 1)));
    EXPECT_TRUE(InkDrawsPercent(with(15, 0, 1)));
    EXPECT_TRUE(InkDrawsPercent(with(7, 2, 1)));
    EXPECT_FALSE(InkDrawsPercent(with(7, 4, 1)));
    EXPECT_FALSE(InkDrawsPercent(with(23, 0, 1)));
}

TEST(InkMeterState, Colours) {
    // Colours are COLORREFs with blue in the high byte, so 0xFFFF00 is cyan and 0x00FFFF yellow.
    const uint32_t face = 0xF0F0F0;
    const struct {
        int32_t style, index, extra;
        uint32_t want;
    } cases[] = {
        {22, 1, 0, 0x000000},  {22, 2, 0, 0xFFFF00},
        {22, 3, 0, 0xFF00FF},  {22, 4, 0, 0x00FFFF},
        {9, 5, 0, 0xFFFF80},   {10, 6, 0, 0xFF80FF},
        {13, 7, 0, 0x008080},  {14, 8, 0, 0x808080},
        {15, 9, 0, 0x5000FF},  {16, 10, 0, 0xFF0050},
        {21, 11, 0, 0xC0C0C0}, {23, 12, 0, 0xC4C4C4},
        {25, 13, 0, 0x0096FF}, {22, 14, 0, 0x000000},  // beyond the palette
        {22, -2, 0, 0x000000}, {22, 1000000, 0, 0x000000},
        {18, 1, 1, 0xC0C0C0},  // black in style 18 with the extra flag
        {18, 1, 0, 0x000000},  {22, 1, 1, 0x000000},
        {1, 2, 0, 0x000000},  // styles without colour draw black
        {6, 2, 0, 0x000000},   {19, 2, 0, 0x000000},
    };
    for (const auto& c : cases) {
        InkMeterState s = Fresh();
        s.words[INKW_STYLE] = c.style;
        s.words[INKW_KIND] = c.index;
        s.words[INKW_EXTRA] = c.extra;
        // The meter is enabled, so the face colour passed in must not come back, not even for an
        // index beyond the palette.
        EXPECT_EQ(c.want, InkFillColour(s, face)) << c.style << "/" << c.index;
    }
    // Each channel is greyed on its own: 255 becomes 205 (0xCD) and 0 becomes 50 (0x32). Pure
    // blue, 0xFF0000, therefore gives 0xCD3232.
    EXPECT_EQ(0xCDCDCDu, InkGreyedColour(0xFFFFFF));
    EXPECT_EQ(0x323232u, InkGreyedColour(0x000000));
    EXPECT_EQ(0xCD3232u, InkGreyedColour(0xFF0000));
}

TEST(InkMeterState, Drawings) {
    EXPECT_EQ(InkDrawing::Nothing, InkDrawingOf(4));
    EXPECT_EQ(InkDrawing::Nothing, InkDrawingOf(17));
    for (int style : {5, 6, 7, 8, 20}) EXPECT_EQ(InkDrawing::MultiValue, InkDrawingOf(style));
    for (int style : {21, 22, 23, 24, 25}) EXPECT_EQ(InkDrawing::Tank, InkDrawingOf(style));
    // Unknown styles draw as bars. Style 99 does so although InkLayoutKind gives it 6, the same as
    // styles 4 and 17, which draw nothing.
    for (int style : {0, 1, 9, 13, 18, 19, 26, 27, 99})
        EXPECT_EQ(InkDrawing::Bar, InkDrawingOf(style));
}

TEST(InkMeterState, BarGeometry) {
    // 20 x 100: bevel min(11, 3) = 3, cap 4, usable 93.
    InkBarGeometry g = ComputeInkBar(20, 100, 100);
    // The fill runs from 4 to 97, which is 93 rows: 100 less the cap of 4 at the top and the bevel
    // of 3 at the bottom.
    EXPECT_EQ(3, g.bevel);
    EXPECT_EQ(4, g.fillTop);
    EXPECT_EQ(97, g.fillBottom);
    g = ComputeInkBar(20, 100, 50);
    // Half of 93 is 46.5. The empty part takes 46 rows, so the fill starts at row 50 and the odd
    // row goes to the fill.
    EXPECT_EQ(4 + 46, g.fillTop);
    g = ComputeInkBar(20, 100, 0);
    EXPECT_EQ(3, g.fillBottom - g.fillTop) << "a thin fill stays 3 pixels high";
    // A level above 100 gives the same top as 100, so the fill cannot climb over the cap.
    g = ComputeInkBar(20, 100, 150);
    EXPECT_EQ(4, g.fillTop);
    // An empty client area must give an empty fill: neither the bevel nor the 3 pixel minimum may
    // apply.
    g = ComputeInkBar(0, 0, 50);
    EXPECT_EQ(0, g.fillBottom - g.fillTop);
}

// A mark shown larger than its design size is drawn from the variant of that size, else from
// the next larger one, so that it is shrunk rather than blown up.
TEST(InkMeterState, MarkSourceForAScaledSize) {
    const int sizes[kInkMarkVariants] = {32, 24, 16, 12};
    const int gaps[kInkMarkVariants] = {0, 24, 0, 12};
    const int none[kInkMarkVariants] = {};
    const struct {
        int size;
        const int (&variants)[kInkMarkVariants];
        int source;
    } cases[] = {
        {12, sizes, 3}, {18, sizes, 1}, {24, sizes, 1}, {36, sizes, 0}, {48, sizes, 0},
        {64, sizes, 0}, {8, sizes, 3},  {18, gaps, 1},  {30, gaps, 1},  {10, none, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.source, ChooseInkMarkSource(c.size, c.variants)) << c.size;
}

TEST(InkMeterState, MarkSizeAndPlacement) {
    // Sizes run from large to small, and the first one that fits the width wins: 32 fits exactly
    // in 32, while 31 falls to 24. Below 12 nothing fits and the result is -1.
    const int sizes[kInkMarkVariants] = {32, 24, 16, 12};
    EXPECT_EQ(0, ChooseInkMarkVariant(40, sizes));
    EXPECT_EQ(0, ChooseInkMarkVariant(32, sizes));
    EXPECT_EQ(1, ChooseInkMarkVariant(31, sizes));
    EXPECT_EQ(3, ChooseInkMarkVariant(12, sizes));
    EXPECT_EQ(-1, ChooseInkMarkVariant(11, sizes));
    // Size 0 stands for a variant that is not there. It has to be skipped, although 0 would fit
    // any width.
    const int missing[kInkMarkVariants] = {0, 0, 16, 0};
    EXPECT_EQ(2, ChooseInkMarkVariant(40, missing));

    // Wide enough: beside, at the top right; the tank keeps the full height.
    InkTankLayout l = ComputeInkTankLayout(60, 80, 24, false);
    // The mark takes 60 - 24 = 36 to 60, and a gap of 2 pixels ends the tank at 34.
    EXPECT_EQ(36, l.mark.left);
    EXPECT_EQ(0, l.mark.top);
    EXPECT_EQ(34, l.tank.right);
    EXPECT_EQ(80, l.tank.bottom);
    l = ComputeInkTankLayout(60, 80, 24, true);
    EXPECT_EQ(0, l.mark.left);
    // Mirrored: the mark takes 0 to 24 and the tank starts after the gap, at 26.
    EXPECT_EQ(26, l.tank.left);
    // Narrow: above the tank.
    l = ComputeInkTankLayout(30, 80, 24, false);
    // Centred at (30 - 24) / 2 = 3. The tank starts below the mark and the gap, at 24 + 2 = 26,
    // and keeps the full width.
    EXPECT_EQ(3, l.mark.left);
    EXPECT_EQ(0, l.mark.top);
    EXPECT_EQ(26, l.tank.top);
    EXPECT_EQ(30, l.tank.Width());
    // Beside the mark only 57 - 32 - 2 = 23 pixels would remain, less than the 32 of the mark, so
    // it goes on top and the tank starts at 34.
    l = ComputeInkTankLayout(57, 80, 32, false);
    EXPECT_EQ(0, l.mark.top) << "beside would leave a tank thinner than the mark";
    EXPECT_EQ(34, l.tank.top);
    EXPECT_EQ(57, l.tank.Width());
    // No mark: the whole client.
    l = ComputeInkTankLayout(30, 80, 0, false);
    EXPECT_TRUE(l.mark.Empty());
    EXPECT_EQ(80, l.tank.Height());
}

TEST(InkMeterState, TankLayoutGapsGrowWithResolution) {
    // Client and mark already scaled for the resolution; the gap and the narrowest tank beside
    // the mark follow it (2 and 14 px at 96 dots per inch).
    const struct {
        int dpi, width, markSize;
        bool beside;
        int tankRight, tankTop;
    } cases[] = {
        {96, 40, 24, false, 40, 26},   // beside would leave 14 px, but the mark is 24 wide
        {96, 50, 16, true, 32, 0},     // 50 - 16 - 2 = 32 >= 16
        {144, 60, 36, false, 60, 39},  // 60 - 36 - 3 = 21 < 36: above, 3 px gap
        {144, 60, 18, true, 39, 0},    // 60 - 18 - 3 = 39 >= 21
        {144, 41, 18, false, 41, 21},  // 41 - 18 - 3 = 20 < 21: above; beside at 96
        {192, 60, 24, true, 32, 0},    // 60 - 24 - 4 = 32 >= 28
        {192, 51, 24, false, 51, 28},  // 23 < 28: above, 4 px gap
        {0, 50, 16, true, 32, 0},      // an unknown resolution counts as 96
    };
    for (const auto& c : cases) {
        const InkTankLayout l = ComputeInkTankLayout(c.width, 200, c.markSize, false, c.dpi);
        EXPECT_EQ(c.beside,
                  l.mark.top == 0 && l.mark.left == c.width - c.markSize && l.tank.top == 0)
            << c.dpi << " " << c.width;
        EXPECT_EQ(c.tankRight, l.tank.right) << c.dpi << " " << c.width;
        EXPECT_EQ(c.tankTop, l.tank.top) << c.dpi << " " << c.width;
    }
    // Below the tank, the alternative place, keeps the same gap.
    const InkTankLayout below = ComputeInkTankLayout(30, 100, 24, true, 192);
    EXPECT_EQ(100 - 24 - 4, below.tank.bottom);
}

}  // namespace
