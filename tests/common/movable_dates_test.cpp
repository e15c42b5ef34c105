// The movable holidays' dates: the built-in table for 1992-2000, the worked-out rows of the other
// years from 1901 to 2099 (held against the table, and against ncal and hebcal where installed),
// and nothing outside.
#include "common/movable_dates.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orb {
namespace {

// Numbers are not zero-padded, so 6 February is "2/6", the form used by the expected rows and left
// over from hebcal's dates.
std::string Text(MonthDay d) { return std::to_string(d.month) + "/" + std::to_string(d.day); }

std::vector<std::string> Texts(const MovableRow& row) {
    std::vector<std::string> out;
    for (MonthDay d : row) out.push_back(Text(d));
    return out;
}

// The cells in which the table parts from the rules: its 0/0 cells, and five dates of its own.
const std::set<std::pair<int, int>> kTableOwnCells = {
    {1993, 9}, {1993, 10}, {1995, 14}, {1997, 9}, {2000, 9},
    {1997, 4}, {1997, 12}, {1997, 13}, {1997, 14}, {1998, 4}, {1998, 12}, {1998, 13}, {1998, 14},
    {1999, 4}, {1999, 12}, {1999, 13}, {1999, 14}, {2000, 4}, {2000, 12}, {2000, 13}, {2000, 14},
};

// Works in both directions: a listed cell must differ from the computed date and an unlisted one
// must equal it. A change to a table cell or to a rule may therefore need a change to the list as
// well. Columns count from 1 here and in the list, while the rows are indexed from 0.
TEST(MovableDates, TableYearsKeepTheTableWhichOtherwiseFollowsTheRules) {
    for (int year = kTableFirstYear; year <= kTableLastYear; ++year) {
        MovableRow table = *MovableDates(year);
        MovableRow computed = ComputedMovableDates(year);
        for (int column = 1; column <= kMovableColumns; ++column) {
            const MonthDay cell = table[column - 1];
            if (kTableOwnCells.count({year, column}))
                EXPECT_NE(cell, computed[column - 1]) << year << " column " << column;
            else
                EXPECT_EQ(cell, computed[column - 1]) << year << " column " << column;
        }
    }
    // Index 9 is column 10, so these three are the listed cells {1993, 10}, {1995, 14} and {1997,
    // 4}.
    EXPECT_EQ(Text((*MovableDates(1993))[9]), "6/6");
    EXPECT_EQ(Text((*MovableDates(1995))[13]), "10/18");
    EXPECT_EQ(Text((*MovableDates(1997))[3]), "0/0");

    // The table is read number by number up to the year; the other years read nothing.
    int read = 0;
    MovableDates(1992, [&] { ++read; });
    // One number for the year, then a month and a day for each of 14 columns.
    EXPECT_EQ(read, 1 + 28);
    read = 0;
    MovableDates(2000, [&] { ++read; });
    // 2000 is the ninth row, and the rows before it are read through to reach it: 9 * 29 = 261
    // calls.
    EXPECT_EQ(read, 9 * 29);
    read = 0;
    for (int year : {1901, 1991, 2001, 2026, 2099}) MovableDates(year, [&] { ++read; });
    EXPECT_EQ(read, 0);
}

TEST(MovableDates, YearsAtTheEdgesOfTheRange) {
    EXPECT_FALSE(MovableDates(1900).has_value());
    EXPECT_FALSE(MovableDates(2100).has_value());
    EXPECT_FALSE(MovableDates(-5).has_value());
    // Columns 1 to 3 and 5 to 11 lie at fixed distances from column 7. In 2026 that is 4/5: 47
    // days earlier gives 2/17 in column 1, and 49 days later gives 5/24 in column 10. Column 12
    // follows column 4 by 163 days, as from 4/2 to 9/12, and column 13 comes nine days after that.
    const std::map<int, std::vector<std::string>> rows = {
        {1901, {"2/19", "2/20", "3/31", "4/4", "4/4", "4/5", "4/7", "5/12", "5/16", "5/26", "6/2", "9/14", "9/23", "12/6"}},
        {2026, {"2/17", "2/18", "3/29", "4/2", "4/2", "4/3", "4/5", "5/10", "5/14", "5/24", "5/31", "9/12", "9/21", "12/5"}},
        // Easter before Passover by almost four weeks; Rosh Hashanah put off to Thursday 1 October.
        {2045, {"2/21", "2/22", "4/2", "4/2", "4/6", "4/7", "4/9", "5/14", "5/18", "5/28", "6/4", "9/12", "9/21", "12/4"}},
        {2046, {"2/6", "2/7", "3/18", "4/21", "3/22", "3/23", "3/25", "4/29", "5/3", "5/13", "5/20", "10/1", "10/10", "12/24"}},
        {2099, {"2/24", "2/25", "4/5", "4/5", "4/9", "4/10", "4/12", "5/17", "5/21", "5/31", "6/7", "9/15", "9/24", "12/7"}},
    };
    for (const auto& [year, expected] : rows) {
        std::optional<MovableRow> row = MovableDates(year);
        ASSERT_TRUE(row.has_value()) << year;
        EXPECT_EQ(Texts(*row), expected) << year;
    }
}

// The standard output of a program found on PATH, run without a shell; nothing when it is not
// installed or does not end with status 0.
std::optional<std::string> Output(std::vector<std::string> args) {
    std::string program;
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    // The first directory with an executable of that name wins. Empty PATH entries are skipped,
    // not read as the current directory.
    for (std::string dir; std::getline(path, dir, ':') && program.empty();)
        if (!dir.empty() && ::access((dir + "/" + args[0]).c_str(), X_OK) == 0) program = dir + "/" + args[0];
    if (program.empty()) return std::nullopt;
    // These pointers refer to the strings in `args`, which is this function's own copy and
    // outlives the fork. execve needs the closing null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child sees only these two variables, so the user's locale cannot change the output being
    // parsed.
    char path_env[] = "PATH=/usr/bin:/bin";
    char locale_env[] = "LC_ALL=C";
    char* envp[] = {path_env, locale_env, nullptr};
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execve(program.c_str(), argv.data(), envp);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    // Zero comes only when all write ends are closed, hence the parent's close above. Reading
    // comes before waiting because a child that filled the pipe would block and never exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // A failed fork is caught first, since waitpid with -1 would wait for any child. A failed
    // execve shows up as status 127.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

TEST(MovableDates, EasterAsNcalHasIt) {
    if (!Output({"ncal", "-e", "2026"})) GTEST_SKIP() << "ncal is not installed (package ncal)";
    for (int year = kMovableFirstYear; year <= kMovableLastYear; ++year) {
        std::string out = *Output({"ncal", "-e", std::to_string(year)});
        int month = 0, day = 0, yy = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "%d/%d/%d", &month, &day, &yy), 3) << out;
        // The year comes with two digits, so 2026 is read as 26.
        ASSERT_EQ(yy, year % 100);
        // Index 6 is Easter. The computed row is used so that the rules are checked in the table's
        // years too.
        EXPECT_EQ(Text(ComputedMovableDates(year)[6]), Text({month, day})) << year;
    }
}

TEST(MovableDates, HebrewDatesAsHebcalHasThem) {
    if (!Output({"hebcal", "2026"})) GTEST_SKIP() << "hebcal is not installed (package hebcal)";
    for (int year = kMovableFirstYear; year <= kMovableLastYear; ++year) {
        std::string out = *Output({"hebcal", std::to_string(year)});
        // Lines "M/D/YYYY Name"; the wanted ones by their whole name.
        const std::string new_year = "Rosh Hashana " + std::to_string(year + 3761);
        std::map<std::string, std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            std::string date = line.substr(0, space), name = line.substr(space + 1);
            if (name == "Pesach I" || name == new_year || name == "Yom Kippur" || name == "Chanukah: 2 Candles") {
                std::string suffix(1, '/');
                suffix += std::to_string(year);
                ASSERT_TRUE(date.ends_with(suffix)) << line;
                found[name] = date.substr(0, date.size() - suffix.size());
            }
        }
        MovableRow row = ComputedMovableDates(year);
        EXPECT_EQ(Text(row[3]), found["Pesach I"]) << year;
        EXPECT_EQ(Text(row[11]), found[new_year]) << year;
        EXPECT_EQ(Text(row[12]), found["Yom Kippur"]) << year;
        EXPECT_EQ(Text(row[13]), found["Chanukah: 2 Candles"]) << year;  // dated on 25 Kislev
    }
}

}  // namespace
}  // namespace orb
