// The progress indicator of the long steps: a bar turning through - \ | / inside the message band.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Advances the indicator one step and draws it at row 22, column 20 in the current text colour,
// leaving the output cursor at the start of the next row.
void Spinner(ProgramState& state);

}  // namespace orb::config
