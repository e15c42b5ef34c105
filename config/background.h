// The configuration program's fixed background: the light-shade field and the header band.
#pragma once

#include "config/program_state.h"

namespace orb::config {

inline constexpr const char* kProgramName = "orbcfg";
inline constexpr const char* kVersion = "4.0";  // also in the header line

// Character 176 over rows 1-23 in 7 on 0, the cyan header band with its frame and header line.
void PaintBackground(ProgramState& state);

}  // namespace orb::config
