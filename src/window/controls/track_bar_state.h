// The track bar's state block and its decisions without a window: range, position and page
// arithmetic, the channel geometry (with the compressed mode when the channel is shorter than
// the range) and the notification's parameters.
#pragma once

#include <cstdint>

inline constexpr int kTrackMargin = 8;            // left and right of the channel
inline constexpr int kTrackLargeThumbAbove = 22;  // taller clients use the large thumb

enum class TrackKeyState : int32_t { None = 0, Pressed = 1, Repeating = 2, OtherKey = 3 };

struct TrackBarState {
    int32_t nThumbX = 0;
    int32_t nChannelY = 0;
    int32_t nMax = 1;  // relative to the offset; the minimum is 0 after every re-base
    int32_t nMin = 0;
    int32_t nOffset = 0;
    int32_t nPage = 1;
    int32_t nOption = 0;   // command 4
    int32_t nOption2 = 0;  // command 6
    int32_t nMarked = -1;  // relative; -1 none
    int32_t bFocus = 0;
    int32_t bDrag = 0;
    int32_t rcFocus[4] = {};
    int32_t nPixelsPerValue = 1;  // 0 in compressed mode
    int32_t nValuesPerPixel = 1;  // 1 unless compressed
    int32_t nSpare = 0;           // pixels left over, spread over the range
    int32_t nChannelLeft = kTrackMargin;
    int32_t nChannelWidth = 0;
    int32_t nPos = 0;
    int32_t nPrevPos = 0;
    int32_t nPressedKey = 0;
    int32_t nRepeatKey = 0;
    TrackKeyState keyState = TrackKeyState::None;
    int32_t bEnabled = 1;
    int32_t nNotifyStyle = 0;
    void* hHook = nullptr;
};

struct TrackCommandResult {
    intptr_t result = 0;
    bool moved = false;     // the position changed (the caller redraws)
    bool notify = false;    // and the parent hears of it
    bool relayout = false;  // the geometry must be computed again
};

TrackCommandResult ApplyTrackBarCommand(TrackBarState& s, int32_t command, intptr_t arg);

// Moves to value (relative), clamped to the range; true when the position changed.
bool TrackMoveTo(TrackBarState& s, int64_t value);
bool TrackStep(TrackBarState& s, bool towardsMax);
bool TrackPage(TrackBarState& s, bool towardsMax);

// Channel layout for a client of width pixels.
void TrackComputeGeometry(TrackBarState& s, int width, int margin = kTrackMargin);
int TrackXOfValue(const TrackBarState& s, int32_t value);
int32_t TrackValueAtX(const TrackBarState& s, int x);
bool TrackLargeThumb(int clientHeight);

// WM_HSCROLL parameters after a move: style 1 puts the position and 8 in wParam and the
// window in lParam; otherwise wParam 0 and lParam = low word of the window * 65536 + position.
struct TrackNotification {
    uintptr_t wParam;
    intptr_t lParam;
};
TrackNotification TrackMakeNotification(const TrackBarState& s, uintptr_t window);
