// The configuration program's one failure handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "config/program_state.h"

namespace orb::config {

// Thrown once the handler has shown a fatal failure (254 box, or "Error " and the number):
// the program ends with exit status 1. main() restores the terminal and prints `lines`.
struct ProgramEnd {
    int exit_status = 1;
    std::vector<std::string> lines;  // printed after the terminal is restored
};

// Runs one print step. A device fault (failure 25) raised by it shows the RETRY / CANCEL box,
// naming the print command when that could not be started:
// RETRY runs the step again; CANCEL (or ESC) closes the two innermost windows, sets
// PrintCancelled to 99 and returns false, so the caller goes on after the failed step.
// Any other failure goes on to HandleFailure. Returns true when the step completed.
bool RunPrintStep(ProgramState& state, const std::function<void()>& step);

// The handler for every failure that is not a printer fault: shows the mouse cursor, then 254
// gives the missing-database OK box and other numbers write "Error " and the number (and the file
// and reason of a platform failure) at the cursor; always ends by throwing ProgramEnd.
// What the lines after a missing holiday database offer: `orbent --init`, and the installed
// starter ORBENT.DAT when there is one.
std::vector<std::string> WaysToAHolidayDatabase();

[[noreturn]] void HandleFailure(ProgramState& state, const Failure& failure);

}  // namespace orb::config
