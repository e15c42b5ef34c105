// orbent --calendar: the dates, the hand-out of each day as the run makes it, the grid against
// ncal, and bad data files, which get the run's failure and leave everything as it was.
#include "swapper/reports/calendar_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "common/failure.h"
#include "common/starter_kit.h"
#include "swapper/reports/line_width.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;

// Runs the calendar in `dir` and comes back to where the test was.
struct Result {
    int status = -1;
    std::string out;
};
Result Calendar(const std::filesystem::path& dir, std::vector<const char*> args, bool terminal = false) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::ostringstream out;
    Result r;
    r.status = RunCalendar(ParseCommandLine(args), out, terminal, 2026);
    r.out = out.str();
    std::filesystem::current_path(home);
    return r;
}

// The holiday's line that starts with `start`, with the lines it runs on to (those that start
// with a blank) joined on at a single blank.
std::string Line(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (!found.empty() && line.starts_with(' ')) {
            found += ' ' + line.substr(line.find_first_not_of(' '));
        } else if (!found.empty()) {
            break;
        } else if (line.starts_with(start)) {
            found = line;
        }
    }
    return found;
}

TEST(Calendar, DatesTheYearAndHandsEachDayOutAsTheRunDoes) {
    testing::WorkDir w;
    // Targets 2, 5 and 9 flagged and on, 7 flagged but off.
    w.targets[1] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.targets[4] = MakeTarget("WELCOME", 1, 1, 0, 0, {"B.BBS"});
    w.targets[6] = MakeTarget("OFFLINE", 0, 1, 1, 0, {"C.BBS"});
    w.targets[8] = MakeTarget("BYE", 1, 1, 1, 0, {"D.BBS"});
    std::vector<HolidayRecord> records = {
        MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25),
        MakeHoliday("Santa", "SANTA.SCR", kConstant, 12, 25),
        MakeHoliday("Thanksgiving", "TURKEY.BBS", kVariable, 11, 7, 4),  // fourth Thursday
        MakeHoliday("Groundhog", "HOG.BBS", kConstant, 2, 2, 0, 0, 1),   // off
        MakeHoliday("Late", "LATE.BBS", kConstant, 1, 31, 0, 60),         // shifted past March
        MakeHoliday("Never", "NEVER.BBS", kDefault),
    };
    for (int i = 1; i <= 4; ++i) records.push_back(MakeHoliday("Busy " + std::to_string(i), "B.BBS", kConstant, 7, 4));
    w.holidays = Database(records);
    w.WriteDataFiles();

    Result r = Calendar(w.path(), {"--calendar"});
    ASSERT_EQ(r.status, 0) << r.out;
    // The last holiday of the day goes to the lowest flagged target.
    EXPECT_NE(Line(r.out, "2026-12-25 Fri  Santa").find("to LOGON (target 2)"), std::string::npos) << r.out;
    EXPECT_NE(Line(r.out, "2026-12-25 Fri  Christmas Day").find("to WELCOME (target 5)"), std::string::npos);
    EXPECT_NE(Line(r.out, "2026-11-26 Thu  Thanksgiving").find("to LOGON (target 2)"), std::string::npos);
    EXPECT_NE(Line(r.out, "2026-02-02 Mon  Groundhog").find("off"), std::string::npos);
    EXPECT_NE(
        Line(r.out, "2026-07-04 Sat  Busy 1")
            .find("B.BBS not shown: more holidays on this day than active targets flagged for holidays"),
        std::string::npos)
        << r.out;
    EXPECT_NE(Line(r.out, "2026-07-04 Sat  Busy 4").find("(target 2)"), std::string::npos);
    EXPECT_NE(r.out.find("Late (LATE.BBS, record 6): dated 03/32, which is not a day of 2026"), std::string::npos);
    EXPECT_NE(r.out.find("Never (NEVER.BBS, record 7): of the Default type"), std::string::npos);

    // The same report as JSON.
    r = Calendar(w.path(), {"--calendar", "2026", "--json"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"name\": \"Santa\",\n      \"screen\": \"SANTA.SCR\",\n      \"on\": true,\n      \"record\": 3,\n"
                         "      \"target\": {\n        \"number\": 2,\n        \"name\": \"LOGON\""),
              std::string::npos)
        << r.out;
}

TEST(Calendar, MovableFeastsOfTheTableYearsAndADayThatFails) {
    testing::WorkDir w;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    std::vector<HolidayRecord> records = {MakeHoliday("Mardi Gras", "MARDI.BBS", kInternal),
                                          MakeHoliday("Ash Wednesday", "ASH.BBS", kInternal)};
    for (int i = 0; i < 11; ++i) records.push_back(MakeHoliday("Crowd", "C.BBS", kConstant, 5, 1));
    w.holidays = Database(records);
    w.WriteDataFiles();
    Result r = Calendar(w.path(), {"--calendar", "1995"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Line(r.out, "1995-02-28 Tue  Mardi Gras").find("to LOGON"), std::string::npos) << r.out;
    EXPECT_NE(Line(r.out, "1995-03-01 Wed  Ash Wednesday").find("to LOGON"), std::string::npos);
    EXPECT_NE(Line(r.out, "1995-05-01 Mon  Crowd")
                  .find("C.BBS the run of this day stops with Error 9: more than ten holidays on this day"),
              std::string::npos);
}

TEST(Calendar, BadDataFilesGetTheRunsFailureAndStayAsTheyAre) {
    testing::WorkDir w;
    w.WriteDataFiles();  // no ORBENT.DAT
    Result r = Calendar(w.path(), {"--calendar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("You are missing ORBENT.DAT from the"), std::string::npos) << r.out;

    // An empty file stays (a run would delete it); the report says so.
    orb::testing::WriteText(w.path() / kHolidaysFile, "");
    r = Calendar(w.path(), {"--calendar", "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(w.path() / kHolidaysFile));
    EXPECT_NE(r.out.find("\"number\": 254"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ORBENT.DAT is empty: a run that reads it deletes it"), std::string::npos);

    // Garbage: a record count beyond the 400 records.
    orb::testing::WriteText(w.path() / kHolidaysFile, std::string(48, 'x') + "\x91\x01" + std::string(6, 'x'));
    // Read low byte first, the bytes 0x91 0x01 make 401, the first count over the limit.
    r = Calendar(w.path(), {"--calendar"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Error  9"), std::string::npos) << r.out;
}

// The widest fields there are, reasons and notes too: every line fits 80 columns, a character
// counted as one whatever its UTF-8 length, and nothing is lost on the way.
TEST(Calendar, EveryLineFitsEightyColumns) {
    testing::WorkDir w;
    w.targets[9] = MakeTarget("ABCDEFGH", 1, 1, 1, 0, {"A.BBS"});
    const std::string wide = "F\x88te de la Saint-Jean-Baptiste";  // 30 characters, 31 bytes in UTF-8
    std::vector<HolidayRecord> records = {
        MakeHoliday(wide, "STJEANBA.ANS", kConstant, 6, 24),
        MakeHoliday(wide, "STJEANBB.ANS", kConstant, 6, 24),
        MakeHoliday(wide, "OFFDAY12.ANS", kConstant, 6, 25, 0, 0, 1),
        MakeHoliday(wide, "NOWEEK12.ANS", kVariable, 3, 1, 9, 0, 1),
    };
    for (int i = 0; i < 11; ++i) records.push_back(MakeHoliday(wide, "CROWDED1.ANS", kConstant, 5, 1));
    w.holidays = Database(records);
    w.WriteDataFiles();
    orb::testing::WriteText(w.path() / kBbsTypeFile, "");

    for (bool terminal : {false, true}) {
        Result r = Calendar(w.path(), {"--calendar"}, terminal);
        ASSERT_EQ(r.status, 0) << r.out;
        std::istringstream in(std::regex_replace(r.out, std::regex("\x1b\\[[0-9;]*m"), ""));
        for (std::string line; std::getline(in, line);) EXPECT_LE(Columns(line), 80u) << line;

        const std::string name = "2026-06-24 Wed  F\u00eate de la Saint-Jean-Baptiste";
        EXPECT_NE(Line(r.out, name + "  STJEANBB.ANS").find("STJEANBB.ANS to ABCDEFGH (target 10)"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(Line(r.out, name + "  STJEANBA.ANS")
                      .find("not shown: more holidays on this day than active targets flagged for holidays"),
                  std::string::npos);
        EXPECT_NE(Line(r.out, "2026-05-01 Fri  F\u00eate")
                      .find("CROWDED1.ANS the run of this day stops with Error 9: more than ten holidays on "
                            "this day"),
                  std::string::npos);
        EXPECT_NE(Line(r.out, "  F\u00eate de la Saint-Jean-Baptiste (NOWEEK12.ANS, record 5, off)")
                      .find("off): a weekday rule whose week (9) is not 1 to 5"),
                  std::string::npos);
        EXPECT_NE(r.out.find("BBSTYPE.DAT is empty"), std::string::npos);
    }
}

// The lines of `text` from the one starting with `start` to the next one not indented.
std::vector<std::string> Block(const std::string& text, const std::string& start) {
    std::vector<std::string> block;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!block.empty() && line.rfind("  ", 0) != 0) break;
        if (!block.empty() || line.rfind(start, 0) == 0) block.push_back(line);
    }
    return block;
}

// A season over the year end, a Christmas and a New Year's Day in it, a day whose run fails,
// and a Week word that makes no season, on a board with one flagged target and then two.
TEST(Calendar, ASeasonIsListedOnceWithWhatEachOfItsDaysGets) {
    testing::WorkDir w;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.targets[3] = MakeTarget("WELCOME", 1, 0, 1, 0, {"B.BBS"});
    std::vector<HolidayRecord> records = {
        MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 20, 18),  // to 01-06 of the next year
        MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25),
        MakeHoliday("New Year's Day", "NEWYEAR.BBS", kConstant, 1, 1),
        MakeHoliday("Stray", "STRAY.BBS", kConstant, 3, 3, 400),
    };
    for (int i = 0; i < 11; ++i) records.push_back(MakeHoliday("Crowd", "C.BBS", kConstant, 12, 22));
    w.holidays = Database(records);
    w.WriteDataFiles();

    Result r = Calendar(w.path(), {"--calendar", "2026"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> season = {
        "2026-12-20 Sun  Holiday season                  SEASON.BBS    season of 18 days",
        "                  last day 2027-01-06 Wed",
        "                  to LOGON (target 1) on 15 days",
        "                  on 12-22: the run of this day stops with Error 9: more than",
        "                    ten holidays on this day",
        "                  not shown on 12-25: Christmas Day came first",
        "                  not shown on 2027-01-01: New Year's Day came first",
    };
    EXPECT_EQ(Block(r.out, "2026-12-20"), season) << r.out;
    EXPECT_NE(Line(r.out, "2026-12-25 Fri  Christmas Day").find("to LOGON (target 1)"), std::string::npos);
    // Last year's season is not listed again on its December date, only as begun then.
    EXPECT_EQ(r.out.find("2026-12-20", r.out.find("2026-12-20") + 1), std::string::npos) << r.out;
    const std::vector<std::string> carried = {
        "Begun in 2025, lasting into 2026:",
        "  Holiday season (SEASON.BBS, record 2): 2025-12-20 to 2026-01-06",
        "                  last day 2026-01-06 Tue",
        "                  not shown on 01-01: New Year's Day came first",
        "                  to LOGON (target 1) on 5 days"};
    EXPECT_EQ(Block(r.out, "Begun in 2025"), carried);
    EXPECT_NE(
        std::regex_replace(r.out, std::regex("\n +"), " ")
            .find("Holiday Stray (STRAY.BBS, record 5) has the Week word 400, which is no length of 2 to "
                  "365 days: it is dated on one day."),
        std::string::npos);
    EXPECT_NE(Line(r.out, "2026-03-03 Tue  Stray").find("to LOGON"), std::string::npos);
    for (const std::vector<std::string>* block : {&season, &carried})
        for (const std::string& line : *block) EXPECT_LE(line.size(), 80u) << line;

    // With a second flagged target the season takes it on the days a one-day holiday takes the first.
    w.targets[3].flagged = 1;
    w.WriteDataFiles();
    r = Calendar(w.path(), {"--calendar", "2026", "--json"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(
        r.out.find(
            "\"date\": \"2026-12-20\",\n      \"weekday\": \"Sun\",\n      \"last_day\": \"2027-01-06\",\n"
            "      \"days\": 18,\n      \"name\": \"Holiday season\""),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"date\": \"2026-12-25\",\n          \"target\": {\n            \"number\": 4,\n"
                         "            \"name\": \"WELCOME\""),
              std::string::npos);
    EXPECT_NE(r.out.find("\"date\": \"2026-12-22\",\n          \"target\": null,\n          \"run_fails\""),
              std::string::npos);
    EXPECT_NE(r.out.find("\"carried_over\": [\n    {\n      \"date\": \"2025-12-20\",\n      \"last_day\": "
                         "\"2026-01-06\""),
              std::string::npos);
}

// On a terminal the grid marks a season's days, those of last year's season in January too; a
// one-day holiday that is on stands out among them.
TEST(Calendar, TheGridMarksTheDaysOfSeasons) {
    testing::WorkDir w;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.holidays = Database({MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 20, 18),
                           MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25),
                           MakeHoliday("Lent", "LENT.BBS", kConstant, 2, 18, 3, 0, 1)});  // off
    w.WriteDataFiles();
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(w.path());
    const WorkingFiles files = LoadWorkingDir({}, HolidayFile::kAlways);
    std::filesystem::current_path(home);
    std::ostringstream out;
    PrintCalendar(BuildCalendar(2026, files), out, true);
    std::vector<std::string> grid;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line) && line.rfind("(reverse", 0) != 0;) grid.push_back(line);
    ASSERT_EQ(grid.size(), 27u) << out.str();
    auto shown = [&grid](int row, const std::string& style, int day) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%2d", day);
        return grid[static_cast<std::size_t>(row)].find(style + cell + "\x1b[0m") != std::string::npos;
    };
    const std::string cyan = "\x1b[36m", reverse = "\x1b[7m", underline = "\x1b[4m";
    // Rows 2-8 are Sunday to Saturday of January to April, rows 20-26 of September to December.
    EXPECT_TRUE(shown(20, cyan, 20));     // Sunday, December 20
    EXPECT_TRUE(shown(25, reverse, 25));  // Christmas
    EXPECT_TRUE(shown(26, cyan, 26));
    EXPECT_FALSE(shown(26, cyan, 19));     // the day before
    EXPECT_TRUE(shown(7, cyan, 2));        // Friday, January 2: last year's season
    EXPECT_TRUE(shown(4, cyan, 6));        // its last day
    EXPECT_FALSE(shown(5, cyan, 7));       // the day after
    EXPECT_TRUE(shown(5, underline, 18));  // a season that is off
    EXPECT_TRUE(shown(7, underline, 20));
    EXPECT_FALSE(shown(8, underline, 21));
    EXPECT_NE(out.str().find("cyan: a season"), std::string::npos);
}

// The starter database a new board begins from, as the calendar lists its 2026.
TEST(Calendar, StarterDatabaseOf2026) {
    const std::optional<std::filesystem::path> kit = FindStarterKit();  // build/share/orbent
    ASSERT_TRUE(kit);
    testing::WorkDir w;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.WriteDataFiles();
    // copy_file throws if the destination exists. It works here because WriteDataFiles leaves
    // ORBENT.DAT out while w.holidays is unset.
    std::filesystem::copy_file(*kit / kHolidaysFile, w.path() / kHolidaysFile);
    Result r = Calendar(w.path(), {"--calendar", "2026"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Line(r.out, "2026-04-05 Sun  Easter Sunday").find("to LOGON (target 1)"), std::string::npos) << r.out;
    EXPECT_NE(Line(r.out, "2026-12-05 Sat  Hanukkah").find("to LOGON (target 1)"), std::string::npos);
}

TEST(Calendar, OptionsAreChecked) {
    using A = std::vector<const char*>;
    EXPECT_EQ(ParseCommandLine(A{}).action, CommandLine::Action::kRun);
    CommandLine c = ParseCommandLine(A{"--calendar", "1999", "--render", "pics", "--json"});
    EXPECT_TRUE(c.error.empty());
    EXPECT_EQ(c.year, 1999);
    EXPECT_EQ(c.render_dir, "pics");
    EXPECT_TRUE(c.json);
    EXPECT_FALSE(ParseCommandLine(A{"--calendar"}).year);
    // In turn: a year with a letter in it, a year outside the accepted range, --json without
    // --calendar, --render without its folder, an unknown option and a bare word.
    for (const A& bad : {A{"--calendar", "20x6"}, A{"--calendar", "1900"}, A{"--json"}, A{"--calendar", "--render"},
                         A{"--calendar", "--bogus"}, A{"now"}})
        EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad.back();
}

// `ncal -y YEAR` as the reference for the grid (its lines without trailing blanks).
std::vector<std::string> Ncal(int year) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const std::string y = std::to_string(year);
    pid_t pid = ::fork();
    // The child sends its standard output into the pipe and becomes ncal. If exec fails, _exit
    // ends it without running the test program's exit handlers or flushing its copied buffers, and
    // the 127 makes the parent return an empty list.
    if (pid == 0) {
        ::dup2(pipe_fds[1], 1);
        ::close(pipe_fds[0]);
        ::setenv("LC_ALL", "C", 1);
        ::execlp("ncal", "ncal", "-y", y.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[4096];
    // read returns 0 only after the last write end is closed, so the parent had to close its own
    // copy first. Emptying the pipe before waitpid also keeps a child with more output than the
    // pipe holds from blocking.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(Calendar, TheGridIsDrawnAsNcalDrawsIt) {
    for (int year : {1996, 2026, 2027}) {
        std::vector<std::string> reference = Ncal(year);
        // The skip ends the whole test, including the marking checks after the loop.
        if (reference.empty()) GTEST_SKIP() << "ncal is not installed";
        EXPECT_EQ(MonthGrid(year, {}, {}, false), reference) << year;
    }
    // The first set of dates is shown in reverse video (ESC[7m), the second underlined (ESC[4m). A
    // grid row holds one weekday: December 25, 2026 is a Friday, and the 24th, a Thursday, is one
    // row higher.
    const std::vector<std::string> marked = MonthGrid(2026, {{12, 25}}, {{12, 24}}, true);
    EXPECT_NE(marked[25].find(" \x1b[7m25\x1b[0m"), std::string::npos) << marked[25];  // Friday row
    EXPECT_NE(marked[24].find(" \x1b[4m24\x1b[0m"), std::string::npos) << marked[24];
}

}  // namespace
}  // namespace orb::swapper
