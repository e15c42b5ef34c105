// The holiday database editor: item 3 of the main menu.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Loads ORBENT.DAT (failure 254 when missing), runs the holiday menu and its lists and forms, and
// writes the database back only on EXIT & SAVE.
void HolidayEditor(ProgramState& state);

// Deletes the holiday of list row `row`: the last record moves into its slot and the list is
// rebuilt in build order (sort_method becomes -1). Internal and locked holidays are refused.
void DeleteHoliday(ProgramState& state, int row, int& sort_method);

}  // namespace orb::config
