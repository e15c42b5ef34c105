#include "swapper/command_line.h"

#include <string_view>

namespace orb::swapper {
namespace {

std::optional<int> YearOf(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int year = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + (c - '0');
    }
    return year;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
    CommandLine cl;
    auto fail = [&cl](std::string why) {
        cl.error = std::move(why);
        return cl;
    };
    if (args.empty()) return cl;
    const std::string_view first = args[0];
    if (args.size() == 1 && first == "--help") {
        cl.action = CommandLine::Action::kHelp;
        return cl;
    }
    if (args.size() == 1 && first == "--version") {
        cl.action = CommandLine::Action::kVersion;
        return cl;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--calendar") {
            if (cl.action == CommandLine::Action::kCalendar) return fail("--calendar given twice");
            cl.action = CommandLine::Action::kCalendar;
            if (i + 1 < args.size() && args[i + 1][0] != '-') {
                cl.year = YearOf(args[++i]);
                if (!cl.year || *cl.year < kFirstCalendarYear || *cl.year > kLastCalendarYear)
                    return fail("the year must be a number from " + std::to_string(kFirstCalendarYear) + " to " +
                                std::to_string(kLastCalendarYear) + ": " + std::string(args[i]));
            }
        } else if (arg == "--json") {
            cl.json = true;
        } else if (arg == "--render") {
            if (i + 1 >= args.size() || std::string_view(args[i + 1]).empty())
                return fail("--render needs the folder to put the pictures in");
            cl.render_dir = args[++i];
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    if (cl.action != CommandLine::Action::kCalendar) return fail("--json and --render go with --calendar");
    return cl;
}

}  // namespace orb::swapper
