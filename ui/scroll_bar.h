// The scroll bar of the scrolling lists, in the right frame beside the entry rows: an up arrow on
// the first entry row (top + 3), the track below it with the thumb on it, a down arrow on the last
// entry row (top + rows + 2). Where no bar fits, marks in the frame lines tell of hidden entries.
#pragma once

#include "ui/rounding.h"

namespace orb::ui::scroll_bar {

// A held arrow steps at once, then waits this long before it repeats.
inline constexpr double kRepeatDelay = 0.5;

inline constexpr char kUpArrow = 24;
inline constexpr char kDownArrow = 25;
inline constexpr char kTrack = static_cast<char>(176);
inline constexpr char kMoreAbove = 30;
inline constexpr char kMoreBelow = 31;

// The thumb and jump arithmetic divide by rows - 3: a bar needs at least one track row between the
// arrows plus the thumb's own.
inline bool Fits(int count, int rows, int enabled) {
    return count > rows && enabled != 0 && rows >= 4;
}

// The track row of the thumb with `passed` of the `count` entries behind it.
inline int ThumbRow(int top, int rows, int count, int passed) {
    return Nearest(top + 4 + passed * (rows - 3.0) / count);
}

// The entry a press on track row `row` jumps to, before it is kept within the list.
inline int EntryAtTrackRow(int top, int rows, int count, int row) {
    return Nearest((row - top - 4) * static_cast<double>(count) / (rows - 3) + 1);
}

}  // namespace orb::ui::scroll_bar
