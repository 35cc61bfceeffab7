// Where a remembered status window goes: the stored "PopupPOSX"/"PopupPOSY" unless they lie off
// the screen, in which case the window is centred (pop-up and detail) or put at the right and
// bottom edge (progress types). Values only; 64-bit sums so that stored extremes cannot wrap.
#pragma once

#include <cstdint>

struct DetailPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool bReplaced = false;  // either coordinate was replaced: both are written back
};

// x, y as stored (0x70000000 when absent); w, h the window size; sw, sh the work width and the
// work height plus the caption height; iDialogType the current type.
DetailPosition PlaceDetailWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sw, int32_t sh,
                                 int iDialogType);
