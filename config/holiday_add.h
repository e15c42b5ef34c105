// Creating one holiday through a sequence of prompts: name, screen title, lock, on/off, type,
// month, day and how many days it lasts (or weekday and week), shift.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Adds one holiday at the end of the database and of the list, or nothing when the user backs
// out (an empty name or ESC in a chooser). A full database is refused with a notice.
void AddHoliday(ProgramState& state);

}  // namespace orb::config
