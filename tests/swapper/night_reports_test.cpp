// orbent --dry-run and --check: a dry run changes nothing and tells what the run that follows
// writes; the check finds each kind of problem in a setup made to show it, and none in a sound one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "common/sha256.h"
#include "swapper/command_line.h"
#include "swapper/reports/setup_check.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadBytes;
using orb::testing::WriteText;
using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;
using testing::MakeZip;

// Every entry of the tree with its bytes, mode and modification time.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                            std::to_string(st.st_mtim.tv_nsec) + " ";
        if (e.is_regular_file()) state += orb::testing::ReadText(e.path());
        tree[fs::relative(e.path(), root).string()] = state;
    }
    return tree;
}

TEST(DryRun, ChangesNothingAndTellsWhatTheRunThatFollowsWrites) {
    testing::WorkDir w;
    MakeZip(w.screens() / "HOLISCRN.ZIP", {{"XMAS.BBS", "Merry\r\n@0E@Ho ho ho\r\n"}, {"XMAS.RIP", "!|rip\r\n"}});
    w.Screen("WELCOME1.SCR", "\r\none\r\n");
    w.Screen("WELCOME2.SCR", "\r\ntwo\r\n");
    w.Screen("R1.BBS", "\r\nr1\r\n");
    w.Screen("R2.BBS", "\r\nr2\r\n");
    w.Display("LOGON.BBS", "old");
    w.Display("logon.scr", "old ansi");  // goes: the new screen is of the ASCII type
    w.Display("WELCOME.SCR", "old");
    w.settings.archive_file = "HOLISCRN.ZIP";
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"WELCOME1.SCR"});
    w.targets[1] = MakeTarget("WELCOME", 1, 0, 1, 1, {"WELCOME1.SCR", "WELCOME2.SCR"});
    w.targets[2] = MakeTarget("RANDOM", 1, 0, 0, 1, {"R1.BBS", "R2.BBS", "R3.BBS"});
    w.holidays = Database({MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
    w.bbs_type = 0;
    w.WriteDataFiles();
    WriteText(w.path() / kBbsTypeFile, "");  // a run deletes it and takes package 2; the dry run does not

    const auto before = Tree(w.path());
    testing::OrbentOptions options;
    options.args = {"--dry-run"};
    const testing::OrbentRun dry = testing::RunOrbent(w.path(), options);
    EXPECT_TRUE(dry.status == 0 || dry.status == 3) << dry.output;  // 3 when RANDOM drew the missing R3.BBS
    EXPECT_EQ(Tree(w.path()), before) << dry.output;
    EXPECT_NE(dry.output.find("Dry run of the night of 2026-12-25"), std::string::npos) << dry.output;
    EXPECT_NE(dry.output.find("BBSTYPE.DAT is empty: a run deletes it and uses package 2"), std::string::npos);
    EXPECT_NE(dry.output.find("holiday Christmas Day (XMAS.BBS): flagged for holidays"), std::string::npos);
    EXPECT_NE(dry.output.find("screen XMAS.BBS: archive entry XMAS.BBS in HOLISCRN.ZIP, 21 bytes"), std::string::npos);
    EXPECT_NE(dry.output.find("sequential rotation: slot 2 (WELCOME2.SCR), after Last Copied 1"), std::string::npos);
    EXPECT_NE(dry.output.find("    slot 3 R3.BBS: not in HOLISCRN.ZIP or screens/"), std::string::npos);
    EXPECT_NE(dry.output.find("removes display/logon.scr"), std::string::npos);
    // The board's own files it replaces or removes, kept first.
    std::vector<std::string> keeps;
    for (const std::string& line : testing::SplitLines(dry.output))
        if (line.starts_with("  keeps a copy of ")) keeps.push_back(line);
    const std::string own = " (the board's own, not written by orbent)";
    EXPECT_EQ(keeps, (std::vector<std::string>{"  keeps a copy of display/LOGON.BBS in originals/LOGON.BBS" + own,
                                               "  keeps a copy of display/logon.scr in originals/logon.scr" + own,
                                               "  keeps a copy of display/WELCOME.SCR in originals/WELCOME.SCR" + own}))
        << dry.output;

    // The files the report names for LOGON and WELCOME (RANDOM draws again), as the run writes them.
    std::regex writes("  writes display/(\\S+) \\(.*\\), (\\d+) bytes, SHA-256 ([0-9a-f]{64})");
    std::vector<std::tuple<std::string, std::size_t, std::string>> named;
    std::istringstream lines(dry.output);
    for (std::string line, target; std::getline(lines, line);) {
        if (line.rfind("Target ", 0) == 0) target = line;
        std::smatch m;
        if (std::regex_match(line, m, writes) && target.find("RANDOM") == std::string::npos)
            named.emplace_back(m[1], std::stoul(m[2]), m[3]);
    }
    ASSERT_EQ(named.size(), 3u) << dry.output;  // LOGON's companion and screen, WELCOME's screen

    const int status = testing::RunOrbent(w.path()).status;
    EXPECT_TRUE(status == 0 || status == 3) << status;
    for (const auto& [name, size, sha] : named) {
        const std::vector<std::uint8_t> bytes = ReadBytes(w.display() / name);
        EXPECT_EQ(bytes.size(), size) << name;
        EXPECT_EQ(Sha256Hex(bytes), sha) << name;
    }
    EXPECT_FALSE(fs::exists(w.display() / "logon.scr"));
    EXPECT_EQ(orb::testing::ReadText(w.path() / "originals" / "logon.scr"), "old ansi");
    // The next night's report keeps nothing more: the files are those the run wrote.
    EXPECT_EQ(testing::RunOrbent(w.path(), options).output.find("keeps a copy"), std::string::npos);
}

TEST(DryRun, JsonAndBadDates) {
    testing::WorkDir w;
    w.Screen("A.BBS", "\r\na\r\n");
    w.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"A.BBS"});
    w.WriteDataFiles();
    testing::OrbentOptions options;
    options.args = {"--dry-run", "--date", "2027-02-28", "--json"};
    testing::OrbentRun run = testing::RunOrbent(w.path(), options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\"date\": \"2027-02-28\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"file\": \"display/LOGON.BBS\""), std::string::npos);
    EXPECT_NE(run.output.find("\"sha256\": \"" + Sha256Hex(std::vector<std::uint8_t>{'@', 'C', 'L', 'S', '@', '@',
                                                                                     '0', 'F', '@', '\r', '\n', 'a',
                                                                                     '\r', '\n'}) +
                              "\""),
              std::string::npos);
    for (const char* bad : {"2027-02-29", "1900-01-01", "2026-13-01", "26-12-25", "2026-12-5"}) {
        options.args = {"--dry-run", "--date", bad};
        run = testing::RunOrbent(w.path(), options);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("the date must be a real day"), std::string::npos) << run.output;
    }
    options.args = {"--date", "2026-01-01"};
    EXPECT_EQ(testing::RunOrbent(w.path(), options).status, 2);
}

// A sound setup: every screen there and starting with an empty line, companions too.
void SoundSetup(testing::WorkDir& w) {
    for (const char* name : {"LOGON1.BBS", "LOGON2.BBS", "XMAS.BBS", "BYE.BBS"}) {
        w.Screen(name, "\r\nart\r\n");
        w.Screen(std::string(name).substr(0, std::string(name).size() - 3) + "RIP", "!|rip\r\n");
    }
    w.Display("LOGON.BBS", "old");
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"LOGON1.BBS", "LOGON2.BBS"});
    w.targets[1] = MakeTarget("BYE", 1, 0, 0, 0, {"BYE.BBS"});
    w.holidays = Database({MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
}

// The sound setup's holiday and `more` after it.
void AddHolidays(testing::WorkDir& w, std::vector<HolidayRecord> more) {
    more.insert(more.begin(), MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25));
    w.holidays = Database(more);
}

struct CheckResult {
    int status = -1;
    std::string out;
};
CheckResult Check(const testing::WorkDir& w, bool json = false) {
    std::vector<const char*> args{"--check"};
    if (json) args.push_back("--json");
    std::ostringstream out;
    CheckResult r;
    r.status = RunCheck(ParseCommandLine(args), out, Date{2026, 12, 20}, w.path());
    r.out = out.str();
    return r;
}

TEST(Check, SoundSetupHasNoProblems) {
    testing::WorkDir w;
    SoundSetup(w);
    w.WriteDataFiles();
    const auto before = Tree(w.path());
    CheckResult r = Check(w);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("from 2026-12-20 to 2027-12-19 (365 planned)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No problems found."), std::string::npos);
    EXPECT_EQ(Tree(w.path()), before);
}

// Hanukkah fell on 2026-12-05 and falls on 2027-12-25: not in the twelve months from 2026-12-20,
// but a holiday that moves like that is not a mistake.
TEST(Check, HolidayFallingJustAfterTheYearIsNoProblem) {
    testing::WorkDir w;
    SoundSetup(w);
    std::vector<HolidayRecord> table;  // the 14th table-dated holiday is Hanukkah
    for (int column = 1; column <= 14; ++column)
        table.push_back(MakeHoliday("Feast " + std::to_string(column), "XMAS.BBS", kInternal));
    AddHolidays(w, table);
    w.WriteDataFiles();
    const CheckResult r = Check(w);
    EXPECT_EQ(r.out.find("falls on no day"), std::string::npos) << r.out;
}

TEST(Check, FindsEachKindOfProblem) {
    const bool root = ::geteuid() == 0;  // root may write anywhere: the permission cases do not apply
    struct Case {
        const char* kind;
        const char* says;
        std::function<void(testing::WorkDir&)> spoil;  // before the data files are written
        std::function<void(testing::WorkDir&)> after;  // after
        bool needs_user = false;
    };
    auto none = [](testing::WorkDir&) {};
    const std::vector<Case> cases = {
        {"target_dir", "Target Path display/ is not a directory", none,
         [](testing::WorkDir& w) { fs::remove_all(w.display()); }},
        {"target_dir", "Target Path display/ is not writable", none,
         [](testing::WorkDir& w) { fs::permissions(w.display(), fs::perms::owner_read | fs::perms::owner_exec); },
         true},
        {"working_dir", "The working directory is not writable", none,
         [](testing::WorkDir& w) { fs::permissions(w.path(), fs::perms::owner_read | fs::perms::owner_exec); }, true},
        {"swap_dat", "SWAP.DAT is not writable", none,
         [](testing::WorkDir& w) { fs::permissions(w.path() / kTargetsFile, fs::perms::owner_read); }, true},
        {"archive", "You are missing HOLISCRN.ZIP", [](testing::WorkDir& w) { w.settings.archive_file = "HOLISCRN.ZIP"; },
         none},
        {"archive", "Every run stops: Error",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "HOLISCRN.ZIP";
             w.Screen("HOLISCRN.ZIP", "not a zip archive at all");
         },
         none},
        {"screen_missing", "NOPE.BBS (slot 2 of target 1 LOGON) is not in screens/",
         [](testing::WorkDir& w) { w.targets[0].swap_screens[1] = "NOPE.BBS"; }, none},
        {"screen_missing", "NOPE.BBS (slot 1 of target 2 BYE) is not in screens/",
         [](testing::WorkDir& w) { w.targets[1].swap_screens[0] = "NOPE.BBS"; }, none},
        {"screen_unusable", "LOGON2.BBS in HOLISCRN.ZIP is skipped",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "HOLISCRN.ZIP";
             fs::remove(w.screens() / "LOGON2.BBS");
             MakeZip(w.screens() / "HOLISCRN.ZIP", {{"LOGON2.BBS", "\r\nsecret\r\n", testing::ZipEntry::kDeflate, true}});
         },
         none},
        // The nights are first planned with the entry as the archive lists it; damaged, it is not
        // there after all, and they are planned again without it.
        {"screen_missing", "LOGON2.BBS (slot 2 of target 1 LOGON) is not in HOLISCRN.ZIP or screens/: the target keeps",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "HOLISCRN.ZIP";
             fs::remove(w.screens() / "LOGON2.BBS");
             MakeZip(w.screens() / "HOLISCRN.ZIP", {{"LOGON2.BBS", "\r\n" + std::string(3000, 'x') + "\r\n"}});
             testing::CorruptData(w.screens() / "HOLISCRN.ZIP", "LOGON2.BBS");
         },
         none},
        {"companion_missing", "Graphic companion LOGON1.RIP of LOGON1.BBS is not in screens/",
         [](testing::WorkDir& w) { fs::remove(w.screens() / "LOGON1.RIP"); }, none},
        {"screen_type", "NEWS.TXT (slot 2 of target 1) is of type TXT",
         [](testing::WorkDir& w) {
             w.Screen("NEWS.TXT", "\r\nnews\r\n");
             w.targets[0].swap_screens[1] = "NEWS.TXT";
         },
         none},
        {"refused_name", "Target 3 A/B: the name is not a plain file name",
         [](testing::WorkDir& w) { w.targets[2] = MakeTarget("A/B", 1, 0, 1, 0, {"BYE.BBS"}); }, none},
        {"refused_name", "Screen title ../BYE.BBS (slot 1 of target 2 BYE) is not a plain file name",
         [](testing::WorkDir& w) { w.targets[1].swap_screens[0] = "../BYE.BBS"; }, none},
        {"duplicate_target", "Target 3 logon has the name of target 1",
         [](testing::WorkDir& w) { w.targets[2] = MakeTarget("logon", 1, 0, 1, 0, {"BYE.BBS"}); }, none},
        {"case_variants", "in 2 letter cases (LOGON.BBS, logon.bbs)",
         [](testing::WorkDir& w) { w.Display("logon.bbs", "old too"); }, none},
        {"holiday_undated", "Holiday Leap (LEAP.BBS, record 3) falls on no day",
         [](testing::WorkDir& w) { AddHolidays(w, {MakeHoliday("Leap", "LEAP.BBS", kVariable, 11, 7, 6)}); }, none},
        {"too_many_holidays", "more than ten holidays on that day",
         [](testing::WorkDir& w) {
             AddHolidays(w, std::vector<HolidayRecord>(11, MakeHoliday("Crowd", "XMAS.BBS", kConstant, 7, 4)));
         },
         none},
        {"holiday_table", "15th holiday dated by the movable-holiday table",
         [](testing::WorkDir& w) {
             AddHolidays(w, std::vector<HolidayRecord>(15, MakeHoliday("Easter", "XMAS.BBS", kInternal)));
         },
         none},
        {"holiday_unshown", "Holiday Christmas Day (XMAS.BBS) goes to no target",
         [](testing::WorkDir& w) { AddHolidays(w, {MakeHoliday("Boxing", "XMAS.BBS", kConstant, 12, 25)}); },
         none},
        {"no_screens", "Target 3 EMPTY is on but has no screens",
         [](testing::WorkDir& w) { w.targets[2] = MakeTarget("EMPTY", 1, 0, 1, 0, {}); }, none},
        {"first_line_replaced", "BYE.BBS: its first line (Goodbye!) holds text",
         [](testing::WorkDir& w) { w.Screen("BYE.BBS", "Goodbye!\r\nart\r\n"); }, none},
        {"empty_data_file", "BBSTYPE.DAT is empty", none,
         [](testing::WorkDir& w) { WriteText(w.path() / kBbsTypeFile, ""); }},
    };
    for (const Case& c : cases) {
        if (c.needs_user && root) continue;
        testing::WorkDir w;
        SoundSetup(w);
        c.spoil(w);
        w.WriteDataFiles();
        c.after(w);
        const auto before = Tree(w.path());
        CheckResult r = Check(w);
        EXPECT_EQ(r.status, 1) << c.says << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  what to do: "), std::string::npos);
        r = Check(w, true);
        EXPECT_NE(r.out.find(std::string("\"kind\": \"") + c.kind + "\""), std::string::npos) << c.kind << r.out;
        EXPECT_EQ(Tree(w.path()), before) << c.kind;
        std::error_code ec;
        fs::permissions(w.display(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace
}  // namespace orb::swapper
