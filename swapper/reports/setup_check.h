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

// A problem (a run stops, a target keeps its screen, a screen goes where the BBS does not read
// it) or a note (nothing fails, but a sysop may want to see to it): alike in form.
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
    std::vector<CheckProblem> notes;
};

// The check of the working directory `dir` (the process's own when empty) for the twelve months
// from `from`.
CheckReport CheckSetup(const std::filesystem::path& dir, Date from);

void PrintCheck(const CheckReport& report, std::ostream& out);
std::string CheckJson(const CheckReport& report);

// The whole option: exit status 1 when problems are listed, else 0 (notes or none).
int RunCheck(const CommandLine& command, std::ostream& out, Date today, const std::filesystem::path& dir = {});

}  // namespace orb::swapper
