// The holiday database editor: item 3 of the main menu.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Loads ORBENT.DAT (failure 254 when missing), runs the holiday menu and its lists and forms, and
// writes the database back only on EXIT & SAVE.
void HolidayEditor(ProgramState& state);

}  // namespace orb::config
