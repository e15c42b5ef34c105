// orbent's options. The nightly run takes none; the others ask for a report that changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/date.h"

namespace orb::swapper {

struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kCalendar, kDryRun, kCheck };
    Action action = Action::kRun;
    std::optional<int> year;                // --calendar YEAR
    std::optional<Date> date;               // --date YYYY-MM-DD, for --dry-run and --check
    bool json = false;                      // --json: one JSON document
    std::optional<std::string> render_dir;  // --render DIR: pictures of the screens
    std::string error;                      // a usage error, for the message; empty when none
};

inline constexpr int kFirstCalendarYear = 1901;
inline constexpr int kLastCalendarYear = 2099;

// A date as --date takes it: YYYY-MM-DD.
std::string DateText(const Date& date);

// `args` without the program name.
CommandLine ParseCommandLine(std::span<const char* const> args);

inline constexpr const char* kUsage =
    "usage: orbent [--help | --version]\n"
    "       orbent --dry-run [--date YYYY-MM-DD] [--json] [--render DIR]\n"
    "       orbent --check [--date YYYY-MM-DD] [--json]\n"
    "       orbent --calendar [YEAR] [--json] [--render DIR]\n"
    "       orbent --init DIR --display DISPLAY-DIR [--board NAME]";

}  // namespace orb::swapper
