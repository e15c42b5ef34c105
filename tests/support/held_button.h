// A left button held on a scrolling list's down arrow, and the run of the highlight bar it must
// give: one step at once, half a second's wait, then a step on every pass (one a timer tick) until
// the last entry, where the bar stays.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "tests/support/recording_console.h"

namespace orb::testing {

struct Hold {
    double pressed;  // the moment of the press
    double seconds;  // how long it was held
};

// After a moment for the widget to open, holds the left button on (row, col) for `seconds`.
inline Hold HoldButton(RecordingConsole& console, int row, int col, double seconds) {
    console.MoveTo(row, col);
    console.Settle(0.2);
    const double pressed = console.script_time();
    console.Press();
    console.Pause(seconds);
    console.Release();
    console.Settle();
    return {pressed, seconds};
}

// Checks the frames shown while `hold` lasted: `highlighted` reads the entry under the bar off a
// page; the bar goes from entry 1 to 2 at the press, starts repeating later than `earliest_repeat`
// seconds after it, and steps through to `last`.
template <typename Highlighted>
void ExpectStepPauseRepeat(const RecordingConsole& console, Hold hold, Highlighted highlighted,
                           double earliest_repeat, int last) {
    std::vector<std::pair<double, int>> film;  // seconds since the press, entry highlighted
    for (const RecordingConsole::Frame& frame : console.frames()) {
        if (frame.at >= hold.pressed - 1e-9 && frame.at < hold.pressed + hold.seconds)
            film.emplace_back(frame.at - hold.pressed, highlighted(frame.page));
    }
    ASSERT_FALSE(film.empty());
    EXPECT_EQ(film.front().second, 2);
    std::size_t i = 0;
    while (i < film.size() && film[i].second == 2) ++i;
    ASSERT_LT(i, film.size());
    EXPECT_GT(film[i].first, earliest_repeat);
    EXPECT_LT(film[i].first, 0.5 + 1.5 / ui::kTicksPerSecond);
    for (int expected = 3; expected <= last; ++expected, ++i) {
        ASSERT_LT(i, film.size());
        EXPECT_EQ(film[i].second, expected) << "at " << film[i].first << " s";
    }
    for (; i < film.size(); ++i) EXPECT_EQ(film[i].second, last);
}

}  // namespace orb::testing
