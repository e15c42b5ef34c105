// The configuration program from start-up to its end, on whatever console it is given.
#pragma once

#include <string>
#include <vector>

#include "config/program_state.h"

namespace orb::config {

// How the run ended and what is to be printed once the full-screen display is gone.
struct ProgramOutcome {
    int exit_status = 0;
    std::vector<std::string> notice;  // the closing notice, for standard output
    std::vector<std::string> errors;  // the failure's lines, for standard error
};

// Start-up (display and mouse, today's year, background and header), the main menu, the closing
// notice; every failure on the way goes to the program's one handler.
ProgramOutcome RunProgram(ProgramState& state);

}  // namespace orb::config
