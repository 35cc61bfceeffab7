/*
 * Tests each axis of a stored position by itself and replaces only a coordinate that puts the
 * window wholly outside 0 to screen; one flag covers both axes.
 */
#include "window/detail_position.h"

#include "window/detail_condition.h"

namespace {

// A coordinate off the screen becomes (screen - size), halved unless the window is a progress
// meter.
bool Correct(int32_t* pos, int32_t size, int32_t screen, bool halve) {
    const int64_t p = *pos;
    // Touching an edge still counts as on screen. The absent mark 0x70000000 exceeds any screen: w
    // 400 on 1920 gives 1520, halved 760.
    if (p <= screen && p + size >= 0) return false;
    const int64_t placed = static_cast<int64_t>(screen) - size;
    *pos = static_cast<int32_t>(halve ? placed / 2 : placed);
    return true;
}

}  // namespace

DetailPosition PlaceDetailWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sw, int32_t sh,
                                 int iDialogType) {
    const bool halve =
        iDialogType != VRO_DLGTYPE_PROGRESS && iDialogType != VRO_DLGTYPE_HIDEPROGRESS;
    DetailPosition out{x, y, false};
    const bool replacedX = Correct(&out.x, w, sw, halve);
    const bool replacedY = Correct(&out.y, h, sh, halve);
    out.bReplaced = replacedX || replacedY;
    return out;
}
