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

// The starter database a new board begins from, as the calendar lists its 2026.
TEST(Calendar, StarterDatabaseOf2026) {
    const std::optional<std::filesystem::path> kit = FindStarterKit();  // build/share/orbent
    ASSERT_TRUE(kit);
    testing::WorkDir w;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.WriteDataFiles();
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
        if (reference.empty()) GTEST_SKIP() << "ncal is not installed";
        EXPECT_EQ(MonthGrid(year, {}, {}, false), reference) << year;
    }
    const std::vector<std::string> marked = MonthGrid(2026, {{12, 25}}, {{12, 24}}, true);
    EXPECT_NE(marked[25].find(" \x1b[7m25\x1b[0m"), std::string::npos) << marked[25];  // Friday row
    EXPECT_NE(marked[24].find(" \x1b[4m24\x1b[0m"), std::string::npos) << marked[24];
}

}  // namespace
}  // namespace orb::swapper
