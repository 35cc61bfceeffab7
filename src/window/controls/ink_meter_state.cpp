/*
 * Turns numbered commands into changes of a flat array of 32-bit words and derives from those
 * words what a meter shows: level, colours, mark and pixel geometry. ApplyInkMeterCommand copies
 * block words by the command's own rules, clamps the values and then records the command as the
 * style. The query functions read that style together with the kind or position word, so the
 * picture depends on the last command applied as well as on the levels. InitInkMeterState has to
 * run first, because some words have defaults other than zero. The geometry functions work on
 * plain sizes and touch no state.
 */
#include "window/controls/ink_meter_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// At 96 dots per inch: the narrowest tank beside a mark, and the space between the two.
constexpr int kMinTankWidth = 14;
constexpr int kTankMarkGap = 2;

// A null block reads as zeros, so a level command sent without one empties the meter. The index is
// not checked here: callers pass constants, small loop counters or an index that IsValueWord has
// accepted.
int32_t Word(const InkMeterBlock* block, int index) {
    return block != nullptr ? block->words[index] : 0;
}

bool IsValueWord(int32_t index) {
    return index >= INKW_VALUE_FIRST && index <= INKW_VALUE_LAST;
}

// Covers all 13 value words whichever command ran: a block value of 250 is stored as 100 and -3 as
// 0, so the drawing can rely on 0..100.
void ClampValues(InkMeterState& s) {
    for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) {
        s.words[i] = std::clamp(s.words[i], 0, kInkMaxLevel);
    }
}

// Commands 5 to 8 and 20 work on 5 values, 6 for kind 7.
int MultiCount(const InkMeterState& s) {
    return s.words[INKW_KIND] == 7 ? 6 : 5;
}

// low and high are indexes into the block, chosen by the init command. InkMeterModule joins the
// two 32-bit halves again.
void SetModuleFrom(InkMeterState& s, const InkMeterBlock* block, int low, int high) {
    s.words[INKW_MODULE_LOW] = Word(block, low);
    s.words[INKW_MODULE_HIGH] = Word(block, high);
}

// Sets the value word at index when it is one of words 1..13; other positions are ignored.
void SetValueAt(InkMeterState& s, int32_t index, int32_t value) {
    if (IsValueWord(index)) s.words[index] = value;
}

// The index comes from stored or received data, so it is tested before the array is read; one
// outside 1..13 gives 0.
int32_t BlockValueAt(const InkMeterBlock* block, int32_t index) {
    return IsValueWord(index) ? Word(block, index) : 0;
}

// State and block use the same index: with position 3, block word 3 goes to state word 3 and the
// other levels stay. A position outside 1..13 changes nothing.
void CopyOwnValue(InkMeterState& s, const InkMeterBlock* block) {
    const int32_t pos = s.words[INKW_POSITION];
    SetValueAt(s, pos, BlockValueAt(block, pos));
}

// InkTankMark reads both words: ERROR1 decides whether a greyed tank has a mark, ERROR2 which one.
void ErrorParams(InkMeterState& s, const InkMeterBlock* block) {
    s.words[INKW_ERROR1] = Word(block, INKBLK_PARAM1);
    s.words[INKW_ERROR2] = Word(block, INKBLK_PARAM2);
}

}  // namespace

void InitInkMeterState(InkMeterState& s) {
    // Position 0 is no value word, so a new meter has no value of its own until an init command
    // stores a position.
    std::memset(&s, 0, sizeof s);
    s.words[INKW_ENABLED] = 1;
    s.words[INKW_CLICK_COMMAND] = kInkNoClickCommand;
    s.words[INKW_BACKGROUND] = static_cast<int32_t>(kInkKeyColour);
    s.words[INKW_FULL_SCALE] = kInkMaxLevel;
    s.words[INKW_SHOW_PERCENT] = 1;
}

// A command without a case of its own leaves the levels alone, yet still becomes the style and
// enables the meter.
void ApplyInkMeterCommand(InkMeterState& s, int32_t command, const InkMeterBlock* block) {
    // Holds the kind from before the command. The init cases replace the word, so what follows in
    // them has to read it from the state again.
    const int32_t kind = s.words[INKW_KIND];
    switch (command) {
        case INKCMD_SINGLE_INIT:
            s.words[INKW_KIND] = Word(block, INKBLK_KIND);
            SetModuleFrom(s, block, 2, 3);
            s.words[1] = 0;
            break;
        case INKCMD_SINGLE_LEVEL:
            s.words[1] = Word(block, 1);
            break;
        case INKCMD_SINGLE_FIVE:
            s.words[1] = 5;
            break;
        case INKCMD_SINGLE_CLEAR:
            s.words[1] = 0;
            break;
        case INKCMD_MULTI_INIT:
            s.words[INKW_KIND] = Word(block, INKBLK_KIND);
            SetModuleFrom(s, block, 2, 3);
            // Clears all 13 values, not just the 5 or 6 in use: the percentage can read as far as
            // the word the kind names, and nothing from an earlier kind may enter its minimum.
            for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) s.words[i] = 0;
            break;
        case INKCMD_MULTI_LEVELS:
            for (int i = 1; i <= MultiCount(s); ++i) s.words[i] = Word(block, i);
            break;
        case INKCMD_MULTI_WARNING: {
            // Layout kind 2 means kind 2 or 3; those show the levels sent. With other kinds each
            // value becomes the fixed level 5 and the block's levels are ignored.
            const bool copy = InkLayoutKind(command, kind) == 2;
            for (int i = 1; i <= MultiCount(s); ++i) s.words[i] = copy ? Word(block, i) : 5;
            break;
        }
        case INKCMD_MULTI_CLEAR:
            for (int i = 1; i <= MultiCount(s); ++i) s.words[i] = 0;
            break;
        case INKCMD_KIND_INIT:
            s.words[INKW_KIND] = Word(block, INKBLK_KIND);
            SetModuleFrom(s, block, 2, 3);
            // Uses the kind just stored: for the KIND commands the kind word itself names the
            // value word.
            SetValueAt(s, s.words[INKW_KIND], 0);
            break;
        case INKCMD_KIND_LEVEL:
        case INKCMD_KIND_WARNING:
            SetValueAt(s, kind, BlockValueAt(block, kind));
            break;
        case INKCMD_KIND_CLEAR:
            SetValueAt(s, kind, 0);
            break;
        case INKCMD_BAR_INIT:
        case INKCMD_TANK_INIT:
            s.words[INKW_KIND] = Word(block, INKBLK_KIND);
            // Clears only the word at the new position; levels at other positions keep their old
            // contents.
            SetValueAt(s, Word(block, INKBLK_POSITION), 0);
            SetModuleFrom(s, block, INKBLK_MODULE_LOW, INKBLK_MODULE_HIGH);
            s.words[INKW_POSITION] = Word(block, INKBLK_POSITION);
            s.words[INKW_FULL_SCALE] = Word(block, INKBLK_FULL_SCALE);
            // The two parameter words change meaning with the command: placement and click command
            // here, the warning word or the two error words in later cases.
            s.words[INKW_MARK_PLACEMENT] = Word(block, INKBLK_PARAM1);
            s.words[INKW_CLICK_COMMAND] = Word(block, INKBLK_PARAM2);
            break;
        case INKCMD_BAR_LEVEL:
        case INKCMD_TANK_LEVEL:
            CopyOwnValue(s, block);
            break;
        case INKCMD_BAR_WARNING:
        case INKCMD_TANK_WARNING:
            CopyOwnValue(s, block);
            s.words[INKW_WARNING] = Word(block, INKBLK_PARAM1);
            break;
        case INKCMD_BAR_CLEAR:
            SetValueAt(s, s.words[INKW_POSITION], 0);
            break;
        case INKCMD_BAR_NOWARNING:
            s.words[INKW_WARNING] = 0;
            break;
        case INKCMD_BAR_ERROR:
        case INKCMD_TANK_GREYED:
            CopyOwnValue(s, block);
            ErrorParams(s, block);
            break;
        case INKCMD_SINGLE_ERROR:
            s.words[1] = Word(block, 1);
            ErrorParams(s, block);
            break;
        case INKCMD_MULTI_ERROR:
            for (int i = 1; i <= MultiCount(s); ++i) s.words[i] = Word(block, i);
            ErrorParams(s, block);
            break;
        case INKCMD_TANK_ERROR:
            // The block is not read here: the level becomes 1, so the tank looks almost empty
            // while InkTankMark supplies the error mark.
            SetValueAt(s, s.words[INKW_POSITION], 1);
            break;
        case INKCMD_BACKGROUND:
            // For this command the block's kind word carries a colour; the meter's own kind stays
            // as it was.
            s.words[INKW_BACKGROUND] = Word(block, INKBLK_KIND);
            s.words[INKW_OPAQUE] = 1;
            break;
        case INKCMD_EXTRA:
            s.words[INKW_EXTRA] = 1;
            break;
        default:
            break;
    }
    // Done once after the switch, so a new case that copies block values is covered without a
    // clamp of its own.
    ClampValues(s);
    s.words[INKW_STYLE] = command;
    s.words[INKW_ENABLED] = 1;
}

// Disabling discards the levels but keeps kind, style and position. Enabling again does not bring
// them back; a level command has to follow.
void SetInkMeterEnabled(InkMeterState& s, bool enabled) {
    s.words[INKW_ENABLED] = enabled ? 1 : 0;
    if (!enabled) {
        for (int i = INKW_VALUE_FIRST; i <= INKW_VALUE_LAST; ++i) s.words[i] = 0;
    }
}

uint64_t InkMeterModule(const InkMeterState& s) {
    // Each half goes through uint32_t first: widening a negative low word directly would fill the
    // upper 32 bits with ones and spoil the high half.
    return static_cast<uint64_t>(static_cast<uint32_t>(s.words[INKW_MODULE_LOW])) |
           static_cast<uint64_t>(static_cast<uint32_t>(s.words[INKW_MODULE_HIGH])) << 32;
}

// The result tells InkPercentLevel where to look: 0 is word 1, 3 the word named by the kind, 4 and
// 5 the word at the position, 6 no level. Multi-value styles split by kind into 1, 2 and 7, which
// take a minimum.
int InkLayoutKind(int32_t style, int32_t kind) {
    if ((style >= 0 && style <= 3) || style == 19) return 0;
    if ((style >= 5 && style <= 8) || style == 20) {
        if (kind == 2 || kind == 3) return 2;
        if (kind == 5 || kind == 8) return 7;
        return 1;
    }
    if (style >= 9 && style <= 12) return 3;
    if ((style >= 13 && style <= 16) || style == 18) return 4;
    if (style >= 21 && style <= 25) return 5;
    return 6;
}

int InkOwnValueWord(const InkMeterState& s) {
    const int32_t pos = s.words[INKW_POSITION];
    return IsValueWord(pos) ? pos : -1;
}

int InkPercentLevel(const InkMeterState& s) {
    const int32_t kind = s.words[INKW_KIND];
    auto at = [&](int32_t index) { return IsValueWord(index) ? s.words[index] : 0; };
    switch (InkLayoutKind(s.words[INKW_STYLE], kind)) {
        case 0:
            return s.words[1];
        case 1: {
            // The smallest of words 2 .. kind word; none when the kind names no value word.
            const int last = std::min<int32_t>(kind, INKW_VALUE_LAST);
            // Without this test the range below would be empty or reversed, and the code would
            // read through an iterator that points at no element of it.
            if (last < 2) return 0;
            // The end is exclusive, hence the + 1. With kind 4 and words 2, 3 and 4 holding 60, 20
            // and 80 the result is 20.
            return *std::min_element(&s.words[2], &s.words[last] + 1);
        }
        case 2:
            // Each kind compares two words three apart: kind 2 uses words 2 and 5, kind 3 words 3
            // and 6.
            return std::min(at(kind), at(kind + 3));
        case 3:
            return at(kind);
        case 6:
            return 0;
        case 7:
            // Kinds 5 and 8 both use the fixed words 2 to 5, whatever the kind's own number.
            return *std::min_element(&s.words[2], &s.words[5] + 1);
        default:
            return at(s.words[INKW_POSITION]);
    }
}

bool InkDrawsPercent(const InkMeterState& s) {
    if (s.words[INKW_SHOW_PERCENT] == 0) return false;
    const int32_t style = s.words[INKW_STYLE];
    if (style == 11 || style == 15) return true;
    return style == 7 && InkLayoutKind(style, s.words[INKW_KIND]) == 2;
}

InkDrawing InkDrawingOf(int32_t style) {
    if (style == 4 || style == 17) return InkDrawing::Nothing;
    if ((style >= 5 && style <= 8) || style == 20) return InkDrawing::MultiValue;
    if (style >= 21 && style <= 25) return InkDrawing::Tank;
    // Styles in none of the ranges above, unknown commands included, are drawn as a bar.
    return InkDrawing::Bar;
}

uint32_t InkColourOfIndex(int32_t index) {
    // COLORREF order is blue, green, red from the high byte down, so 0xFFFF00 is cyan and 0x00FFFF
    // is yellow.
    static constexpr uint32_t kColours[] = {
        0x000000,  // 0: none
        0x000000, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFF80, 0xFF80FF, 0x008080,
        0x808080, 0x5000FF, 0xFF0050, 0xC0C0C0, 0xC4C4C4, 0x0096FF,
    };
    if (index < 0 || index >= static_cast<int32_t>(std::size(kColours))) return 0x000000;
    return kColours[index];
}

uint32_t InkFillColour(const InkMeterState& s, uint32_t buttonFace) {
    const int32_t style = s.words[INKW_STYLE];
    const bool coloured =
        (style >= 9 && style <= 16) || style == 18 || (style >= 21 && style <= 25);
    // Tested before the enabled word, so a style without a colour gives black for a disabled meter
    // too.
    if (!coloured) return 0x000000;
    if (s.words[INKW_ENABLED] == 0) return buttonFace;
    const int32_t index = s.words[INKW_KIND];
    // INKCMD_EXTRA has to be applied before the command that sets style 18, because each command
    // replaces the style. The extra word itself stays set until InitInkMeterState.
    if (index == INKCOLOR_BLACK && style == 18 && s.words[INKW_EXTRA] == 1) return 0xC0C0C0;
    return InkColourOfIndex(index);
}

uint32_t InkGreyedColour(uint32_t colour) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFF;
        // Maps 0 to 50, 128 to 127 and 255 to 205. The result never exceeds 205, so no component
        // carries into the next byte.
        out |= (c * 155 / 255 + 50) << shift;
    }
    return out;
}

int InkTankMark(const InkMeterState& s) {
    if (s.words[INKW_ENABLED] == 0) return 0;
    switch (s.words[INKW_STYLE]) {
        case INKCMD_TANK_WARNING:
            return kInkWarningMark;
        case INKCMD_TANK_ERROR:
            return kInkErrorMark;
        case INKCMD_TANK_GREYED:
            if (s.words[INKW_ERROR1] == 0) return 0;
            return s.words[INKW_ERROR2] != 0 ? kInkErrorMark : kInkWarningMark;
        default:
            return 0;
    }
}

InkBarGeometry ComputeInkBar(int width, int height, int level) {
    InkBarGeometry g;
    if (width <= 0 || height <= 0) return g;
    level = std::clamp(level, 0, kInkMaxLevel);
    // The + 1 keeps the bevel at one pixel or more on tiny meters, and the smaller of the two
    // limits wins on narrow or flat ones.
    g.bevel = std::min(height / 10 + 1, width / 7 + 1);
    const int cap = g.bevel * 3 / 2;
    // Rows left between the cap above and the bevel below; the limit of 0 keeps a very low meter
    // from turning the scale upside down.
    const int usable = std::max(0, height - cap - g.bevel);
    g.fillBottom = height - g.bevel;
    // For 20 x 100 at level 50 the bevel is 3, the cap 4 and usable 93, so the fill runs from row
    // 4 + 46 = 50 up to row 97. Level 0 would start at 97, which the next step moves to 94.
    g.fillTop = cap + (kInkMaxLevel - level) * usable / kInkMaxLevel;
    // A thin fill stays visible: it shows the ink's colour even when the ink is nearly out.
    if (g.fillBottom - g.fillTop < 3) g.fillTop = std::max(0, g.fillBottom - 3);
    return g;
}

// The first fitting entry wins, not the largest, so the order of sizes matters. Entries of 0 or
// less are skipped.
int ChooseInkMarkVariant(int width, const int (&sizes)[kInkMarkVariants]) {
    for (int i = 0; i < kInkMarkVariants; ++i) {
        if (sizes[i] > 0 && sizes[i] <= width) return i;
    }
    return -1;
}

// With sizes 48, 32, 16, 0 a mark of 24 takes index 1 (32, the smallest larger one), and a mark of
// 64 takes index 0 (48, the largest).
int ChooseInkMarkSource(int size, const int (&sizes)[kInkMarkVariants]) {
    int larger = -1;
    int largest = -1;
    for (int i = 0; i < kInkMarkVariants; ++i) {
        if (sizes[i] <= 0) continue;
        if (sizes[i] == size) return i;
        if (sizes[i] > size && (larger < 0 || sizes[i] < sizes[larger])) larger = i;
        if (largest < 0 || sizes[i] > sizes[largest]) largest = i;
    }
    return larger >= 0 ? larger : largest;
}

InkTankLayout ComputeInkTankLayout(int width, int height, int markSize, bool alternative, int dpi) {
    InkTankLayout l;
    l.tank = {0, 0, std::max(0, width), std::max(0, height)};
    if (markSize <= 0 || width <= 0 || height <= 0) return l;
    // At 96 dots per inch with a mark of 16, a width of 60 leaves 42 for the tank, so the mark
    // goes beside it at 44..60. A width of 30 would leave 12, less than the mark, so the mark goes
    // above at 7..23 and the tank starts at row 18.
    const int gap = ScaleForDpi(kTankMarkGap, dpi);
    const int minTank = ScaleForDpi(kMinTankWidth, dpi);
    // Beside only when the tank keeps at least the mark's width; a thin tank reads badly.
    if (width - markSize - gap >= std::max(minTank, markSize)) {
        // Beside the tank, at its top; the alternative puts it on the left.
        if (alternative) {
            l.mark = {0, 0, markSize, markSize};
            l.tank.left = markSize + gap;
        } else {
            l.mark = {width - markSize, 0, width, markSize};
            l.tank.right = width - markSize - gap;
        }
    } else {
        // Above the tank (the alternative: below it), centred.
        const int left = (width - markSize) / 2;
        // Cut to the client height so that the mark stays inside vertically. The limits on the
        // tank's edge below make it empty, not inverted, when no room is left.
        const int h = std::min(markSize, height);
        if (alternative) {
            l.mark = {left, height - h, left + markSize, height};
            l.tank.bottom = std::max(0, height - h - gap);
        } else {
            l.mark = {left, 0, left + markSize, h};
            l.tank.top = std::min(height, h + gap);
        }
    }
    return l;
}
