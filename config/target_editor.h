// The target-file editor: item 2 of the main menu, the ten targets of SWAP.DAT.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Reads SWAP.DAT (writing ten blank records at once when it is missing or empty), runs the target
// list and forms, and writes the file back only after a confirmed save.
void TargetEditor(ProgramState& state);

}  // namespace orb::config
