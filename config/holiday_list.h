// The holiday list window: this year's dates, one line per date, with a help panel at the left.
#pragma once

#include <string>

#include "config/program_state.h"

namespace orb::config {

// Shows ListLines 1..DatedCount under `title`; returns the row chosen, 0 for ESC. An empty list
// only says so and returns 0.
int ShowHolidayList(ProgramState& state, const std::string& title);

}  // namespace orb::config
