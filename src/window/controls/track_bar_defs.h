// Commands of the track bar control ("KVTrackBarLIB"): WM_USER with wParam = command and
// lParam = argument. Positions are given and returned in the caller's values (with the
// range's minimum as offset).
#pragma once

#include <cstdint>

enum TrackBarCommand : int32_t {
    TRKCMD_SET_RANGE = 0,      // low word minimum, high word maximum
    TRKCMD_SET_PAGE = 1,       // page size
    TRKCMD_SET_POS = 2,        // position (the minimum when outside the range)
    TRKCMD_GET_POS = 3,        // returns the position
    TRKCMD_SET_OPTION = 4,     // display option
    TRKCMD_SET_MARK = 5,       // marked value; returns 1 when within the range, else 0
    TRKCMD_SET_OPTION2 = 6,    // second display option
    TRKCMD_STEP = 7,           // 0: one value towards the minimum, 1: towards the maximum
    TRKCMD_SET_MAX = 8,        // maximum
    TRKCMD_GET_MAX = 9,        // returns the maximum
    TRKCMD_NOTIFY_STYLE = 11,  // notifications with the position in wParam (style 1)
};

// Timer of the arrow keys' auto-repeat and its period.
inline constexpr unsigned kTrackRepeatTimer = 99;
inline constexpr unsigned kTrackRepeatMs = 100;
