#include "window/controls/track_bar_state.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Re-base on an absolute minimum and maximum: the offset becomes the minimum. A range must
// hold at least two values (equal ends give 0..1; a maximum below the minimum too).
void Rebase(TrackBarState& s, int64_t absMin, int64_t absMax) {
    // The absolute values must be taken before the offset changes. Position 50 of 0..100 re-based
    // to 20..40 becomes relative 30, is clamped to 20 and so reads 40.
    const int64_t oldAbsPos = static_cast<int64_t>(s.nPos) + s.nOffset;
    const int64_t oldAbsMark = s.nMarked >= 0 ? static_cast<int64_t>(s.nMarked) + s.nOffset : -1;
    s.nOffset = static_cast<int32_t>(absMin);
    s.nMin = 0;
    s.nMax = static_cast<int32_t>(std::max<int64_t>(1, absMax - absMin));
    s.nPos = static_cast<int32_t>(std::clamp<int64_t>(oldAbsPos - absMin, 0, s.nMax));
    s.nPrevPos = s.nPos;
    // A mark outside the new range is dropped rather than clamped; the -1 for no mark fails this
    // test too, as minimums come from an unsigned word.
    if (oldAbsMark >= absMin && oldAbsMark <= absMin + s.nMax) {
        s.nMarked = static_cast<int32_t>(oldAbsMark - absMin);
    } else {
        s.nMarked = -1;
    }
}

bool InRange(const TrackBarState& s, int64_t rel) {
    return rel >= s.nMin && rel <= s.nMax;
}

}  // namespace

bool TrackMoveTo(TrackBarState& s, int64_t value) {
    // Callers add in 64 bits, so a huge page cannot overflow before this clamp.
    const int32_t next = static_cast<int32_t>(std::clamp<int64_t>(value, s.nMin, s.nMax));
    if (next == s.nPos) return false;
    s.nPrevPos = s.nPos;
    s.nPos = next;
    return true;
}

bool TrackStep(TrackBarState& s, bool towardsMax) {
    return TrackMoveTo(s, static_cast<int64_t>(s.nPos) + (towardsMax ? 1 : -1));
}

bool TrackPage(TrackBarState& s, bool towardsMax) {
    const int64_t page = std::max<int32_t>(1, s.nPage);
    return TrackMoveTo(s, static_cast<int64_t>(s.nPos) + (towardsMax ? page : -page));
}

TrackCommandResult ApplyTrackBarCommand(TrackBarState& s, int32_t command, intptr_t arg) {
    TrackCommandResult r;
    const int64_t rel = static_cast<int64_t>(arg) - s.nOffset;
    switch (command) {
        case 0: {
            // Both ends are unsigned words and may come reversed: 0x00000064 gives low 100 and
            // high 0, swapped to 0..100.
            int64_t low = arg & 0xFFFF;
            int64_t high = (arg >> 16) & 0xFFFF;
            if (low > high) std::swap(low, high);
            const int32_t before = s.nPos + s.nOffset;
            Rebase(s, low, high);
            r.moved = s.nPos + s.nOffset != before;
            r.relayout = true;
            break;
        }
        case 1:
            s.nPage = static_cast<int32_t>(std::clamp<intptr_t>(arg, 1, 0x7FFFFFFF));
            break;
        case 2: {
            const int32_t before = s.nPos;
            s.nPrevPos = s.nPos;
            // A position outside the range goes to the minimum, not to the nearer end: in 10..100,
            // 120 gives relative 0, reported as 10.
            s.nPos = InRange(s, rel) ? static_cast<int32_t>(rel) : s.nMin;
            r.moved = s.nPos != before;
            break;
        }
        case 3:
            r.result = static_cast<intptr_t>(s.nPos) + s.nOffset;
            break;
        case 4:
            s.nOption = static_cast<int32_t>(arg);
            r.moved = true;  // drawn by the painting
            break;
        case 5:
            if (InRange(s, rel)) {
                s.nMarked = static_cast<int32_t>(rel);
                r.result = 1;
            } else {
                s.nMarked = -1;
            }
            r.moved = true;
            break;
        case 6:
            s.nOption2 = static_cast<int32_t>(arg);
            r.moved = true;
            break;
        case 7:
            // The one command that also notifies the parent; a step at the end of the range
            // changes nothing and sets neither flag.
            r.moved = r.notify = TrackStep(s, arg != 0);
            break;
        case 8: {
            const int32_t before = s.nPos + s.nOffset;
            const int64_t absMin = static_cast<int64_t>(s.nMin) + s.nOffset;
            // A maximum below the minimum is raised to it, and Rebase then widens the range to two
            // values.
            Rebase(s, absMin, std::max<int64_t>(static_cast<int64_t>(arg), absMin));
            r.moved = s.nPos + s.nOffset != before;
            r.relayout = true;
            break;
        }
        case 9:
            r.result = static_cast<intptr_t>(s.nMax) + s.nOffset;
            break;
        case 11:
            s.nNotifyStyle = 1;
            break;
        default:
            break;
    }
    return r;
}

bool TrackLargeThumb(int clientHeight) {
    return clientHeight > kTrackLargeThumbAbove;
}

void TrackComputeGeometry(TrackBarState& s, int width, int margin) {
    const int32_t range = std::max<int32_t>(1, s.nMax - s.nMin);
    s.nChannelLeft = margin;
    s.nChannelWidth = std::max(1, width - 2 * margin);
    if (s.nChannelWidth >= range) {
        s.nPixelsPerValue = s.nChannelWidth / range;
        s.nSpare = s.nChannelWidth % range;
        s.nValuesPerPixel = 1;
    } else {
        // Compressed: the smallest n for which range / n values fit the channel.
        s.nPixelsPerValue = 0;
        s.nSpare = 0;
        s.nValuesPerPixel = (range + s.nChannelWidth - 1) / s.nChannelWidth;
    }
}

int TrackXOfValue(const TrackBarState& s, int32_t value) {
    const int32_t range = std::max<int32_t>(1, s.nMax - s.nMin);
    const int64_t v = std::clamp<int64_t>(static_cast<int64_t>(value) - s.nMin, 0, range);
    if (s.nPixelsPerValue == 0) {
        return s.nChannelLeft + static_cast<int>(v / std::max(1, s.nValuesPerPixel));
    }
    // The spare pixels are spread in proportion: with 3 per value, 20 spare and range 60, value 30
    // lies at 8 + 90 + 10 = 108, and value 60 ends exactly at 208.
    return s.nChannelLeft + static_cast<int>(v * s.nPixelsPerValue + v * s.nSpare / range);
}

int32_t TrackValueAtX(const TrackBarState& s, int x) {
    const int32_t range = std::max<int32_t>(1, s.nMax - s.nMin);
    if (s.nPixelsPerValue == 0) {
        const int64_t v = static_cast<int64_t>(x - s.nChannelLeft) * s.nValuesPerPixel;
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, range)) + s.nMin;
    }
    // Nearest value: x(v) lies between v * ppv and v * (ppv + 1) pixels from the left.
    const int dist = std::max(0, x - s.nChannelLeft);
    // These bounds keep the search short: x 108 is 100 pixels in, so only values 24 to 34 are
    // tried and 30 matches. On a tie the lower value stays.
    const int32_t lo = std::clamp(dist / (s.nPixelsPerValue + 1) - 1, 0, range);
    const int32_t hi = std::clamp(dist / s.nPixelsPerValue + 1, 0, range);
    int32_t best = lo;
    for (int32_t v = lo; v <= hi; ++v) {
        if (std::abs(TrackXOfValue(s, v + s.nMin) - x) <
            std::abs(TrackXOfValue(s, best + s.nMin) - x)) {
            best = v;
        }
    }
    return best + s.nMin;
}

TrackNotification TrackMakeNotification(const TrackBarState& s, uintptr_t window) {
    const int32_t value = s.nPos + s.nOffset;
    if (s.nNotifyStyle == 1) {
        // Position 30 gives 0x0008001E.
        return {(static_cast<uintptr_t>(value) & 0xFFFF) | (uintptr_t{8} << 16),
                static_cast<intptr_t>(window)};
    }
    return {0, static_cast<intptr_t>((window & 0xFFFF) * 65536 + static_cast<uint32_t>(value))};
}
