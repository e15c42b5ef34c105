// orbent --check: what the runs of the coming twelve months would stumble on or skip in silence,
// each with what to do about it. Found by reading the files as a run reads them and planning
// every night of the year with the run's own plan, which is never applied: nothing is changed.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/date.h"
#include "swapper/command_line.h"

namespace orb::swapper {

struct CheckProblem {
    std::string kind;  // a short name for scripts: "screen_missing", "target_dir", ...
    std::string what;  // one line, UTF-8
    std::string fix;   // what to do about it, UTF-8
    // For what the planned nights meet: the first night and how many of them.
    std::optional<Date> first_night;
    int nights = 0;
};

struct CheckReport {
    Date from;
    Date until;       // the last night planned
    int nights = 0;   // nights planned
    std::vector<CheckProblem> problems;
    // What is worth knowing but does not make the exit status 1: a season that the nights never
    // show, one-day holidays taking its targets on each of its days.
    std::vector<CheckProblem> notes;
};

// The check of the working directory `dir` (the process's own when empty) for the twelve months
// from `from`.
CheckReport CheckSetup(const std::filesystem::path& dir, Date from);

void PrintCheck(const CheckReport& report, std::ostream& out);
std::string CheckJson(const CheckReport& report);

// The whole option: exit status 0 when nothing was found, 1 when problems are listed (notes alone
// leave it 0).
int RunCheck(const CommandLine& command, std::ostream& out, Date today, const std::filesystem::path& dir = {});

}  // namespace orb::swapper
