// The ink meter's state block and the decisions on it that need no window: what a command
// changes, clamping, which drawing and colour a style uses, the level the percentage shows,
// and the geometry of the bar and the tank with its mark.
#pragma once

#include <cstdint>

#include "window/base/dpi_scale.h"
#include "window/controls/ink_meter_defs.h"

enum InkStateWord : int {
    INKW_KIND = 0,
    INKW_VALUE_FIRST = 1,
    INKW_VALUE_LAST = 13,
    INKW_STYLE = 64,
    INKW_ENABLED = 65,
    INKW_MODULE_LOW = 72,
    INKW_MODULE_HIGH = 73,
    INKW_POSITION = 140,
    INKW_FULL_SCALE = 141,
    INKW_WARNING = 151,
    INKW_CLICK_COMMAND = 152,
    INKW_MARK_PLACEMENT = 153,
    INKW_ERROR2 = 154,
    INKW_ERROR1 = 155,
    INKW_BACKGROUND = 158,
    INKW_OPAQUE = 159,
    INKW_EXTRA = 160,
    INKW_SHOW_PERCENT = 161,
    // Layout words, written while drawing.
    INKW_MARK_BITMAP = 162,
    INKW_MARK_SIZE = 163,
    INKW_TEXT_RECT = 164,  // 4 words: left, top, right, bottom
    INKW_MARK_RECT = 168,  // 4 words
    kInkStateWords = 172,
};

inline constexpr uint32_t kInkKeyColour = 0x808000;  // teal: transparent key of the composition
inline constexpr int kInkMaxLevel = 100;
inline constexpr int kInkWarningMark = 15000;
inline constexpr int kInkErrorMark = 15001;
inline constexpr int kInkMarkVariants = 4;  // number + 0, 4, 8, 12; the mask is number + 2

struct InkMeterState {
    int32_t words[kInkStateWords];
};

// Creation values: enabled, no click command, background 0x808000 (transparent), percentage on.
void InitInkMeterState(InkMeterState& state);
// Applies one command; block may be null (read as all zero). Records the style, enables.
void ApplyInkMeterCommand(InkMeterState& state, int32_t command, const InkMeterBlock* block);
// A disabled meter holds no values.
void SetInkMeterEnabled(InkMeterState& state, bool enabled);
uint64_t InkMeterModule(const InkMeterState& state);

// 0..6, from the style and the kind word.
int InkLayoutKind(int32_t style, int32_t kind);
// The level the percentage text shows.
int InkPercentLevel(const InkMeterState& state);
// Styles 11, 15 and 7 in layout kind 2 draw a warning mark and the percentage.
bool InkDrawsPercent(const InkMeterState& state);
// The value word of the meter's own position, or -1 when the position is outside 1..13.
int InkOwnValueWord(const InkMeterState& state);

enum class InkDrawing { Nothing, MultiValue, Tank, Bar };
InkDrawing InkDrawingOf(int32_t style);

// Fill colour of the meter (COLORREF). buttonFace is used by a disabled meter.
uint32_t InkFillColour(const InkMeterState& state, uint32_t buttonFace);
// Table colour of an index; black for indexes outside the table.
uint32_t InkColourOfIndex(int32_t index);
// Style 25: each component c becomes c * 155 / 255 + 50.
uint32_t InkGreyedColour(uint32_t colour);

// Bitmap number of the tank's mark (15000, 15001) or 0 for none.
int InkTankMark(const InkMeterState& state);

struct InkRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

struct InkBarGeometry {
    int bevel = 0;
    int fillTop = 0;     // first filled row
    int fillBottom = 0;  // row after the last filled one
};
// Vertical bar of a client of width x height showing level (0..100).
InkBarGeometry ComputeInkBar(int width, int height, int level);

// Index 0..3 of the first mark size variant not wider than width, or -1.
int ChooseInkMarkVariant(int width, const int (&sizes)[kInkMarkVariants]);
// Index of the variant to draw a mark of `size` from: the one of that size, else the smallest
// larger one (shrinking reads better than enlarging), else the largest; -1 when none loads.
int ChooseInkMarkSource(int size, const int (&sizes)[kInkMarkVariants]);

struct InkTankLayout {
    InkRect tank;  // the tank's bounding box
    InkRect mark;  // empty without a mark
};
// The tank fitted to the client; a mark of markSize (0: none) goes beside the tank when the
// tank keeps at least the mark's width there, otherwise above. The placement flag puts it on the
// other side. The gap between them and the narrowest tank beside a mark grow with dpi.
InkTankLayout ComputeInkTankLayout(int width, int height, int markSize, bool alternative,
                                   int dpi = kDefaultDpi);
