// One run of the swapper, from the banner to writing SWAP.DAT back, with its one failure handler.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/failure.h"
#include "swapper/output.h"

namespace orb::swapper {

// Where the run takes today's date and the time of day (the random seed) from.
struct Clock {
    std::function<Date()> today = ReadToday;
    std::function<int()> seconds_since_midnight;  // the system's local time when empty
    std::function<std::time_t()> now = [] { return std::time(nullptr); };  // for the age of leftovers
};

// Runs in the working directory. Returns the exit status: 0 for a completed run and for a run
// with nothing to do, 1 after a failure.
int RunSwapper(Output& out, const Clock& clock = {});

// The lines ReportError prints for a failure: the fixed two lines of the missing-file failures,
// else "Error " and the number, followed for a platform failure by the file and the reason.
std::vector<std::string> FailureLines(const Failure& failure);

// Clears the screen and prints the failure's lines.
void ReportError(const Failure& failure, Output& out);

}  // namespace orb::swapper
