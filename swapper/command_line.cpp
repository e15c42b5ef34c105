/*
 * Turns the arguments into a CommandLine in one pass from left to right, with options that take a
 * value consuming the next argument. The first error ends the parse and is returned as text in the
 * result, not thrown, so a caller has to look at the error before the other fields. Rules about
 * which options go together are tested after the loop, which lets options come in any order.
 */
#include "swapper/command_line.h"

#include <cstdio>
#include <string_view>

#include "common/calendar.h"

namespace orb::swapper {
namespace {

// Reads one to four digits and nothing else: a sign or a space is refused, and the length limit
// keeps the value from overflowing. It sets no range, so DateOf also uses it for the two-digit
// month and day.
std::optional<int> YearOf(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int year = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + (c - '0');
    }
    return year;
}

// A real day of the years the calendar covers, written YYYY-MM-DD.
std::optional<Date> DateOf(std::string_view text) {
    // Fixed positions make leading zeros compulsory: 2024-2-9 has only 8 characters and is
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = YearOf(text.substr(0, 4));
    const std::optional<int> month = YearOf(text.substr(5, 2));
    const std::optional<int> day = YearOf(text.substr(8, 2));
    if (!year || !month || !day || *year < kFirstCalendarYear || *year > kLastCalendarYear) return std::nullopt;
    if (!IsRealDay(*year, *month, *day)) return std::nullopt;
    return Date{*year, *month, *day};
}

}  // namespace

std::string DateText(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

CommandLine ParseCommandLine(std::span<const char* const> args) {
    CommandLine cl;
    // Returns a copy of what was parsed so far with the error set; the other fields may be half
    // filled.
    auto fail = [&cl](std::string why) {
        cl.error = std::move(why);
        return cl;
    };
    if (args.empty()) return cl;
    const std::string_view first = args[0];
    // Recognised only as the sole argument. Next to another option, --help reaches the loop and is
    // reported as unknown.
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
        if (arg == "--dry-run" || arg == "--check" || arg == "--calendar") {
            // The action leaves kRun at the first report option, so the same option given twice is
            // refused as well.
            if (cl.action != CommandLine::Action::kRun)
                return fail("one of --dry-run, --check and --calendar at a time");
            cl.action = arg == "--dry-run" ? CommandLine::Action::kDryRun
                        : arg == "--check" ? CommandLine::Action::kCheck
                                           : CommandLine::Action::kCalendar;
            if (cl.action != CommandLine::Action::kCalendar) continue;
            // The year is optional: "--calendar 2024" takes the next argument, "--calendar --json"
            // leaves the year unset. An empty argument counts as a year and is then refused by
            // YearOf.
            if (i + 1 < args.size() && args[i + 1][0] != '-') {
                cl.year = YearOf(args[++i]);
                if (!cl.year || *cl.year < kFirstCalendarYear || *cl.year > kLastCalendarYear)
                    return fail("the year must be a number from " + std::to_string(kFirstCalendarYear) + " to " +
                                std::to_string(kLastCalendarYear) + ": " + std::string(args[i]));
            }
        } else if (arg == "--date") {
            if (cl.date) return fail("--date given twice");
            if (i + 1 >= args.size()) return fail("--date needs a day, as YYYY-MM-DD");
            // The increment steps past the value, so that the loop doesn't read it as an option.
            // The message below still finds it at args[i].
            cl.date = DateOf(args[++i]);
            if (!cl.date)
                return fail("the date must be a real day from " + std::to_string(kFirstCalendarYear) + " to " +
                            std::to_string(kLastCalendarYear) + ", as YYYY-MM-DD: " + std::string(args[i]));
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
    using Action = CommandLine::Action;
    // An empty command line has returned long before, so kRun here means that only options
    // modifying a report were given.
    if (cl.action == Action::kRun) return fail("--date, --json and --render go with a report (--dry-run, --check, --calendar)");
    if (cl.date && cl.action == Action::kCalendar) return fail("--date goes with --dry-run or --check");
    if (cl.render_dir && cl.action == Action::kCheck) return fail("--render goes with --dry-run or --calendar");
    return cl;
}

}  // namespace orb::swapper
