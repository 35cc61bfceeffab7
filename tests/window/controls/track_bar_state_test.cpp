// The track bar's commands, range arithmetic, geometry and notification parameters; the
// gauge's geometry.
#include <gtest/gtest.h>

#include "window/controls/sector_graph_geometry.h"
#include "window/controls/track_bar_defs.h"
#include "window/controls/track_bar_state.h"

namespace {

// Returns the command's result alone; tests that need the moved and notify flags call
// ApplyTrackBarCommand themselves.
intptr_t Cmd(TrackBarState& s, int32_t command, intptr_t arg) {
    return ApplyTrackBarCommand(s, command, arg).result;
}

TEST(TrackBarState, RangeAndPositionLimits) {
    const struct {
        int low, high;
        intptr_t wantMin, wantMax;
    } ranges[] = {
        {10, 20, 10, 20},       {0, 100, 0, 100}, {5, 5, 5, 6},  // equal ends give two values
        {20, 10, 10, 20},                                        // swapped ends
        {0, 0xFFFF, 0, 0xFFFF},
    };
    for (const auto& r : ranges) {
        TrackBarState s;
        // The minimum travels in the low word and the maximum in the high word. For 0xFFFF the
        // shift reaches the sign bit, so the expected 65535 also shows that the words are read as
        // unsigned.
        Cmd(s, TRKCMD_SET_RANGE, (r.high << 16) | r.low);
        // The state is kept relative to the minimum: nMin stays 0 and nOffset carries the caller's
        // lower end, which the commands add back when they report a value.
        EXPECT_EQ(0, s.nMin);
        EXPECT_EQ(r.wantMin, s.nOffset) << r.low << ".." << r.high;
        EXPECT_EQ(r.wantMax, Cmd(s, TRKCMD_GET_MAX, 0)) << r.low << ".." << r.high;
        EXPECT_EQ(r.wantMin, Cmd(s, TRKCMD_GET_POS, 0)) << "position starts at the minimum";
    }

    TrackBarState s;
    Cmd(s, TRKCMD_SET_RANGE, (20 << 16) | 10);
    const struct {
        intptr_t set, want;
    } positions[] = {{15, 15}, {20, 20}, {10, 10}, {21, 10}, {9, 10}, {-1, 10}, {1 << 20, 10}};
    for (const auto& p : positions) {
        // Starting from 15 each time tells a reset from an ignored call: an out-of-range position
        // must give 10, not leave 15 and not stop at 20.
        Cmd(s, TRKCMD_SET_POS, 15);
        Cmd(s, TRKCMD_SET_POS, p.set);
        EXPECT_EQ(p.want, Cmd(s, TRKCMD_GET_POS, 0)) << p.set;
    }

    // Marked value: within the range only.
    EXPECT_EQ(1, Cmd(s, TRKCMD_SET_MARK, 12));
    // Stored relative to the minimum: 12 - 10 = 2. A mark outside the range is refused with 0 and
    // also clears the earlier one, leaving -1.
    EXPECT_EQ(2, s.nMarked);
    EXPECT_EQ(0, Cmd(s, TRKCMD_SET_MARK, 30));
    EXPECT_EQ(-1, s.nMarked);

    // A new maximum keeps the minimum and clamps the position.
    Cmd(s, TRKCMD_SET_POS, 19);
    // Here the position 19 is clamped to the new end 16, unlike a set position outside the range,
    // which falls back to the minimum.
    Cmd(s, TRKCMD_SET_MAX, 16);
    EXPECT_EQ(16, Cmd(s, TRKCMD_GET_MAX, 0));
    EXPECT_EQ(16, Cmd(s, TRKCMD_GET_POS, 0));
    // As with equal ends, the range keeps two values, so 3 becomes 10 + 1 = 11.
    Cmd(s, TRKCMD_SET_MAX, 3);  // below the minimum
    EXPECT_EQ(11, Cmd(s, TRKCMD_GET_MAX, 0));
    EXPECT_EQ(10, s.nOffset);
}

TEST(TrackBarState, StepsAndPages) {
    TrackBarState s;
    Cmd(s, TRKCMD_SET_RANGE, 10 << 16);
    Cmd(s, TRKCMD_SET_PAGE, 4);
    // The argument gives the direction: 1 steps up, 0 steps down.
    TrackCommandResult r = ApplyTrackBarCommand(s, TRKCMD_STEP, 1);
    EXPECT_TRUE(r.moved && r.notify);
    EXPECT_EQ(1, s.nPos);
    r = ApplyTrackBarCommand(s, TRKCMD_STEP, 0);
    r = ApplyTrackBarCommand(s, TRKCMD_STEP, 0);
    EXPECT_FALSE(r.moved) << "no step below the minimum, and no notification";
    // Pages of 4 go 0, 4, 8 and then 10, cut short by the maximum; a further page moves nothing
    // and returns false.
    EXPECT_TRUE(TrackPage(s, true));
    EXPECT_TRUE(TrackPage(s, true));
    EXPECT_EQ(8, s.nPos);
    EXPECT_TRUE(TrackPage(s, true));
    EXPECT_EQ(10, s.nPos) << "a page stops at the maximum";
    EXPECT_FALSE(TrackPage(s, true));
    Cmd(s, TRKCMD_SET_PAGE, -5);
    EXPECT_EQ(1, s.nPage) << "a page is at least one value";
}

TEST(TrackBarState, Geometry) {
    TrackBarState s;
    // Range 10 on a 116 + 16 pixel client: 11 pixels each, 6 spare spread over the range.
    Cmd(s, TRKCMD_SET_RANGE, 10 << 16);
    // 116 / 10 gives 11 pixels a value with 6 left over. The spare pixels are spread so that value
    // 10 still lands on the channel's last position.
    TrackComputeGeometry(s, 116 + 2 * kTrackMargin);
    EXPECT_EQ(11, s.nPixelsPerValue);
    EXPECT_EQ(6, s.nSpare);
    EXPECT_EQ(kTrackMargin, TrackXOfValue(s, 0));
    EXPECT_EQ(kTrackMargin + 116, TrackXOfValue(s, 10));
    for (int v = 0; v <= 10; ++v) {
        EXPECT_EQ(v, TrackValueAtX(s, TrackXOfValue(s, v))) << v;
        // Four pixels is less than half a step of 11, so the nearest value is still v.
        EXPECT_EQ(v, TrackValueAtX(s, TrackXOfValue(s, v) + 4)) << v;
        if (v > 0) {
            EXPECT_LT(TrackXOfValue(s, v - 1), TrackXOfValue(s, v));
        }
    }
    EXPECT_EQ(0, TrackValueAtX(s, -50));
    EXPECT_EQ(10, TrackValueAtX(s, 5000));

    // Compressed: range 1000 on a 100 pixel channel: ten values a pixel.
    Cmd(s, TRKCMD_SET_RANGE, 1000 << 16);
    TrackComputeGeometry(s, 100 + 2 * kTrackMargin);
    EXPECT_EQ(0, s.nPixelsPerValue);
    EXPECT_EQ(10, s.nValuesPerPixel);
    EXPECT_EQ(kTrackMargin + 50, TrackXOfValue(s, 500));
    EXPECT_EQ(kTrackMargin + 100, TrackXOfValue(s, 1000));
    EXPECT_EQ(500, TrackValueAtX(s, kTrackMargin + 50));
    // Range 101 on 100 pixels: two values a pixel (101 / 2 fits).
    Cmd(s, TRKCMD_SET_RANGE, 101 << 16);
    TrackComputeGeometry(s, 100 + 2 * kTrackMargin);
    EXPECT_EQ(2, s.nValuesPerPixel);
    // A client narrower than the margins keeps a one-pixel channel.
    TrackComputeGeometry(s, 3);
    EXPECT_EQ(1, s.nChannelWidth);

    EXPECT_TRUE(TrackLargeThumb(23));
    EXPECT_FALSE(TrackLargeThumb(22));
}

TEST(TrackBarState, Notifications) {
    TrackBarState s;
    Cmd(s, TRKCMD_SET_RANGE, (300 << 16) | 100);
    Cmd(s, TRKCMD_SET_POS, 142);
    // The handle has a bit above its low word, so the two styles can be told apart: the first
    // passes just 0x00A4, the second the whole handle.
    const uintptr_t window = 0x000100A4;
    TrackNotification n = TrackMakeNotification(s, window);
    EXPECT_EQ(0u, n.wParam);
    // The position sent is the caller's 142, not the stored offset of 42.
    EXPECT_EQ(0x00A4 * 65536 + 142, n.lParam);
    Cmd(s, TRKCMD_NOTIFY_STYLE, 0);
    n = TrackMakeNotification(s, window);
    EXPECT_EQ((8u << 16) | 142u, n.wParam);
    EXPECT_EQ(static_cast<intptr_t>(window), n.lParam);
}

TEST(SectorGraphGeometry, LayoutAndAngles) {
    const GaugeLayout g = ComputeGaugeLayout(0, 0, 200, 80);
    EXPECT_EQ(100, g.cx);
    EXPECT_EQ(70, g.cy);
    EXPECT_EQ(70, g.rx);
    EXPECT_EQ(64, g.ry);

    // Each value is worth 1.8 degrees, so 2 gives 3.6. Values of 1 and below give no sweep, and
    // those above 100 are held at 180.
    const struct {
        int value;
        double sweep;
    } cases[] = {{100, 180.0}, {50, 90.0}, {2, 3.6}, {1, 0.0}, {0, 0.0}, {-20, 0.0}, {150, 180.0}};
    for (const auto& c : cases) EXPECT_NEAR(c.sweep, GaugeSweepDegrees(c.value), 1e-9) << c.value;

    // Angles run from the left end over the top to the right end: x = 100 - 70 cos a and y = 70 -
    // 64 sin a, so 90 degrees gives (100, 6).
    EXPECT_EQ(30, GaugePointAt(g, 0, 1.0).x);
    EXPECT_EQ(70, GaugePointAt(g, 0, 1.0).y);
    EXPECT_EQ(100, GaugePointAt(g, 90, 1.0).x);
    EXPECT_EQ(6, GaugePointAt(g, 90, 1.0).y);
    EXPECT_EQ(170, GaugePointAt(g, 180, 1.0).x);

    EXPECT_TRUE(GaugeBelowThreshold(20, 20));
    EXPECT_TRUE(GaugeBelowThreshold(10, 20));
    EXPECT_FALSE(GaugeBelowThreshold(21, 20));
}

}  // namespace
