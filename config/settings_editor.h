// The settings editor: item 1 of the main menu, the form over ORBENT.INI and BBSTYPE.DAT.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Loads ORBENT.INI and BBSTYPE.DAT (defaults when missing), runs the form, and writes both files
// only after a confirmed save.
void SettingsEditor(ProgramState& state);

}  // namespace orb::config
