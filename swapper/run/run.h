// One run of the swapper, from the banner to writing SWAP.DAT back, with its one failure handler.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/failure.h"
#include "swapper/run/output.h"

namespace orb::swapper {

// Where the run takes today's date, the time and its random draws from.
struct Clock {
    std::function<Date()> today = ReadToday;
    // The time of the run's first line in a log, and for the age of leftover temporary files.
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
    // The random sequence's seed: the system's random source (getrandom) when empty. Never the
    // clock: a run started by cron at the same second every night would draw the same.
    std::function<std::uint64_t()> random_seed;
    // How long a run waits for another one in the same working directory to end.
    std::chrono::milliseconds lock_wait{10'000};
};

// Runs in the working directory `working_dir` (the process's own when empty), holding its run
// lock throughout (common/run_lock.h). Returns the exit status: 0 for a completed run and for a
// run with nothing to do, 1 after a failure or when another run still held the lock after
// `clock.lock_wait`, 3 when the run completed but an active target kept its old screen.
int RunSwapper(Output& out, const std::filesystem::path& working_dir = {}, const Clock& clock = {});

// A seed from the system's random source.
std::uint64_t SystemRandomSeed();

// The lines ReportError prints for a failure: the fixed two lines of the missing-file failures
// (a third for the missing archive: which file, and where it was looked for), else "Error " and
// the number, followed for a platform failure by the file and the reason.
std::vector<std::string> FailureLines(const Failure& failure);

// Clears the screen and prints the failure's lines, then (a run stopped midway) which targets
// changed and which kept their screens.
void ReportError(const Failure& failure, Output& out);

}  // namespace orb::swapper
