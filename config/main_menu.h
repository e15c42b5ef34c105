// The main menu: the three editors, a separator and EXIT.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Runs the menu until EXIT or ESC, starting each pass on the last choice made.
void MainMenu(ProgramState& state);

}  // namespace orb::config
