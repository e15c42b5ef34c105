// orbent --dry-run and --check: a dry run changes nothing and tells what the run that follows
// writes; the check finds each kind of problem in a setup made to show it, and none in a sound one,
// and what it says of the nights is what the nights meet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "common/sha256.h"
#include "swapper/command_line.h"
#include "swapper/reports/dry_run_report.h"
#include "swapper/init_working_dir.h"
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
    // Entries are keyed by path in a sorted map, so two snapshots compare equal whatever order the
    // directory iterator took. The root itself is not an entry.
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // lstat describes a symbolic link itself, not what it points to. The struct starts zeroed,
        // so a failed call yields zeros and not stack garbage that would differ between snapshots.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // Nanoseconds are kept because a file rewritten with the same bytes within the same second
        // would otherwise go unnoticed.
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                            std::to_string(st.st_mtim.tv_nsec) + " ";
        // A directory contributes its mode and time alone. That still shows a file created and
        // deleted again inside it, since both steps touch the directory's modification time.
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
    // 28 February 2027 is the last day of that month, the neighbour of the refused 29 February
    // below.
    options.args = {"--dry-run", "--date", "2027-02-28", "--json"};
    testing::OrbentRun run = testing::RunOrbent(w.path(), options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\"date\": \"2027-02-28\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"file\": \"display/LOGON.BBS\""), std::string::npos);
    // The empty first line of A.BBS becomes the nine bytes @CLS@@0F@, and its line end and the "a"
    // line follow: 14 bytes in all, hashed here independently of the program.
    EXPECT_NE(run.output.find("\"sha256\": \"" + Sha256Hex(std::vector<std::uint8_t>{'@', 'C', 'L', 'S', '@', '@',
                                                                                     '0', 'F', '@', '\r', '\n', 'a',
                                                                                     '\r', '\n'}) +
                              "\""),
              std::string::npos);
    // In order: a leap day in a common year, a year too far back although the day existed, a 13th
    // month, a year of two digits and a day of one digit. The format is as strict as the calendar.
    for (const char* bad : {"2027-02-29", "1900-01-01", "2026-13-01", "26-12-25", "2026-12-5"}) {
        options.args = {"--dry-run", "--date", bad};
        run = testing::RunOrbent(w.path(), options);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("the date must be a real day"), std::string::npos) << run.output;
    }
    // A valid date without --dry-run is refused too, so a real run cannot be made to act for
    // another night.
    options.args = {"--date", "2026-01-01"};
    EXPECT_EQ(testing::RunOrbent(w.path(), options).status, 2);
}

// On Christmas three flagged targets take the two one-day holidays and the shorter season; the
// dry run says which holiday is a season and what came before the one left out.
TEST(DryRun, SaysWhichHolidayIsASeasonAndWhatCameBeforeIt) {
    testing::WorkDir w;
    for (const char* name : {"SEASON.BBS", "WEEK.BBS", "XMAS.BBS", "SANTA.BBS", "A.BBS"})
        w.Screen(name, "\r\nart\r\n");
    w.settings.graphic_support = 0;
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.targets[1] = MakeTarget("WELCOME", 1, 1, 1, 0, {"A.BBS"});
    w.targets[2] = MakeTarget("BYE", 1, 1, 1, 0, {"A.BBS"});
    w.holidays = Database({MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 1, 31),
                           MakeHoliday("Christmas week", "WEEK.BBS", kConstant, 12, 19, 7),
                           MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25),
                           MakeHoliday("Santa", "SANTA.BBS", kConstant, 12, 25)});
    w.WriteDataFiles();
    std::ostringstream text, json;
    EXPECT_EQ(RunDryRun(ParseCommandLine(std::vector<const char*>{"--dry-run"}), text, Date{2026, 12, 25},
                        w.path()),
              0);
    const std::string out = text.str();
    for (const char* says : {
             "Holiday Holiday season (SEASON.BBS), a season from 2026-12-01 to 2026-12-31: no target is left "
             "for it: "
             "Santa, Christmas Day and Christmas week (a season) came first\n",
             "Holiday Christmas week (WEEK.BBS), a season from 2026-12-19 to 2026-12-25: to target 3 BYE\n",
             "Holiday Christmas Day (XMAS.BBS): to target 2 WELCOME\n",
             "Target 3 BYE: season Christmas week (WEEK.BBS, 2026-12-19 to 2026-12-25): flagged for "
             "holidays, 2 of "
             "today's 4 left when its turn came\n",
             "Target 1 LOGON: holiday Santa (SANTA.BBS): flagged for holidays",
         })
        EXPECT_NE(out.find(says), std::string::npos) << says << "\n" << out;
    RunDryRun(ParseCommandLine(std::vector<const char*>{"--dry-run", "--json"}), json, Date{2026, 12, 25},
              w.path());
    EXPECT_NE(json.str().find(
                  "\"name\": \"Holiday season\",\n      \"screen\": \"SEASON.BBS\",\n      \"first_day\": "
                  "\"2026-12-01\",\n      \"last_day\": \"2026-12-31\",\n      \"days\": 31,\n      "
                  "\"target\": null,\n      \"came_first\": [\n        \"Santa\",\n        \"Christmas "
                  "Day\",\n        \"Christmas week\"\n      ]"),
              std::string::npos)
        << json.str();
}

// A board that keeps both text versions: the dry run names each text companion, found or not,
// with the first line it gets, writes the one found and removes the old file of a missing one's
// type; its picture is drawn beside the screen's.
TEST(DryRun, NamesTextCompanions) {
    testing::WorkDir w;
    w.settings.ascii_screen = "ASC";
    w.settings.ansi_screen = "ANS";
    w.settings.graphic_support = 0;
    w.settings.archive_file = "HOLISCRN.ZIP";
    MakeZip(w.screens() / "HOLISCRN.ZIP", {{"XMAS.ASC", "\r\n|14Merry\r\n"},
                                           {"XMAS.ANS", "\x1b[2J\r\n\x1b[1;33mMerry\r\n"},
                                           {"ONLY.ASC", "\r\nonly\r\n"}});
    for (const char* old : {"logon.asc", "logon.ans", "BYE.ASC", "BYE.ANS"}) w.Display(old, "old");
    w.targets[0] = MakeTarget("logon", 1, 1, 1, 0, {"ONLY.ASC"});
    w.targets[1] = MakeTarget("BYE", 1, 0, 1, 0, {"ONLY.ASC"});
    w.holidays = Database({MakeHoliday("Christmas Day", "XMAS.ASC", kConstant, 12, 25)});
    w.bbs_type = 3;
    w.WriteDataFiles();

    testing::OrbentOptions options;
    options.args = {"--dry-run", "--date", "2026-12-25", "--render", (w.path() / "pictures").string()};
    const testing::OrbentRun dry = testing::RunOrbent(w.path(), options);
    const bool drawn = fs::exists(w.path() / "pictures");
    EXPECT_EQ(dry.status, drawn ? 0 : 1) << dry.output;
    for (const char* says : {
             "  text companion XMAS.ANS: archive entry XMAS.ANS in HOLISCRN.ZIP, 20 bytes; its first "
             "line becomes @7^[[0;1m",
             "  writes display/logon.ans (in place of the file of that name)",
             "  writes display/logon.asc (in place of the file of that name)",
             "  text companion ONLY.ANS: not in HOLISCRN.ZIP or screens/: none is written",
             "  removes display/BYE.ANS",
         })
        EXPECT_NE(dry.output.find(says), std::string::npos) << says << "\n" << dry.output;
    if (drawn) {
        EXPECT_TRUE(fs::exists(w.path() / "pictures" / "2026-12-25-logon-ANS.png")) << dry.output;
        EXPECT_NE(dry.output.find("(target 1 XMAS.ANS, 80 columns)"), std::string::npos) << dry.output;
        EXPECT_NE(dry.output.find("  target 2 ONLY.ANS: found neither in the archive nor in the Source "
                                  "directory"),
                  std::string::npos);
    }

    options.args = {"--dry-run", "--date", "2026-12-25", "--json"};
    const std::string json =
        std::regex_replace(testing::RunOrbent(w.path(), options).output, std::regex("\n *"), "");
    EXPECT_NE(json.find("\"text_companion\": {\"name\": \"XMAS.ANS\",\"refused\": false,"
                        "\"found\": {\"from\": \"archive\",\"name\": \"XMAS.ANS\",\"origin\": "
                        "\"HOLISCRN.ZIP\",\"size\": 20},"
                        "\"clear_screen_line\": \"@7\xe2\x86\x90[0;1m\"}"),  // ESC as code page 437 draws it
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"text_companion\": {\"name\": \"ONLY.ANS\",\"refused\": false,\"found\": null,"
                        "\"clear_screen_line\": null}"),
              std::string::npos);
}

// A sound setup: every screen there and starting with an empty line, companions too. Only BYE
// has an ANSI version: a board may keep one text version only.
// A later night is planned from tonight's SWAP.DAT with the rotations carried forward as the runs
// of the nights in between move them: a holiday holds a flagged target's rotation back, a night
// that fails moves none, and a Random target whose draws in between are not known may get any
// slot. What it predicts is what the runs then do. A night before tonight is planned from
// SWAP.DAT as it is.
TEST(DryRun, ALaterNightCarriesTheRotationsForwardFromTonight) {
    testing::WorkDir w;
    w.settings.graphic_support = 0;
    for (const char* name :
         {"S1.BBS", "S2.BBS", "S3.BBS", "S4.BBS", "R1.BBS", "R2.BBS", "R3.BBS", "FEAST.BBS"})
        w.Screen(name, "\r\nart\r\n");
    w.targets[0] = MakeTarget("SEQ", 1, 1, 1, 1, {"S1.BBS", "S2.BBS", "S3.BBS", "S4.BBS"});
    w.targets[1] = MakeTarget("TWO", 1, 0, 0, 1, {"R1.BBS", "R2.BBS"});  // random, so it alternates
    w.targets[2] = MakeTarget("THREE", 1, 0, 0, 1, {"R1.BBS", "R2.BBS", "R3.BBS"});
    // Eleven holidays on the 13th stop its run.
    std::vector<HolidayRecord> holidays(11, MakeHoliday("Crowd", "FEAST.BBS", kConstant, 6, 13));
    holidays.push_back(MakeHoliday("Feast", "FEAST.BBS", kConstant, 6, 12));
    w.holidays = Database(holidays);
    w.WriteDataFiles();

    testing::OrbentOptions options;
    options.when = "2026-06-10 03:00:00";
    auto dry_run = [&](std::vector<std::string> args) {
        options.args = {"--dry-run"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        const testing::OrbentRun run = testing::RunOrbent(w.path(), options);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    };
    auto has = [](const std::string& out, const std::string& text) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    };

    // SEQ: 2 on the 10th, 3 on the 11th, the feast on the 12th, nothing on the 13th, 4 on the 14th.
    // TWO: 2, 1, 2, -, 1. THREE: anything but what it showed the night before.
    std::string out = dry_run({"--date", "2026-06-15"});
    has(out,
        "Planned from tonight's SWAP.DAT (2026-06-10), its rotations carried forward through the 5 nights "
        "before (2026-06-10 to 2026-06-14). The run of one of them fails and moves no rotation.\n");
    has(out,
        "Target 1 SEQ: flagged for holidays, none today; sequential rotation: slot 1 (S1.BBS), after Last "
        "Copied 4");
    has(out, "Target 2 TWO: random rotation: one of slots 2; this report's draw: slot 2 (R2.BBS)");
    has(out,
        "Target 3 THREE: random rotation: one of slots 1 2 3 (the slot shown last rests on the draws of the "
        "nights before)");
    has(out, "    slot 1 R1.BBS: loose file screens/R1.BBS");
    has(out, "    slot 3 R3.BBS: loose file screens/R3.BBS");
    const std::string json = dry_run({"--date", "2026-06-15", "--json"});
    has(json, "\"nights_carried\": 5,\n    \"nights_failed\": 1,");
    has(json, "\"slot\": 1,\n        \"last_copied_before\": 4,");
    has(json, "\"last_copied_before\": null,");

    out = dry_run({"--date", "2026-06-01"});
    has(out,
        "A night before tonight (2026-06-10): planned from SWAP.DAT as it is now, not as it was then.\n");
    has(out, "sequential rotation: slot 2 (S2.BBS), after Last Copied 1");

    options.args.clear();
    for (const char* night : {"2026-06-10", "2026-06-11", "2026-06-12", "2026-06-13", "2026-06-14"}) {
        options.when = std::string(night) + " 03:00:00";
        testing::RunOrbent(w.path(), options);
    }
    options.when = "2026-06-15 03:00:00";
    out = dry_run({});
    has(out, "Planned from SWAP.DAT as it is: tonight's run.\n");
    has(out, "sequential rotation: slot 1 (S1.BBS), after Last Copied 4");
    has(out, "Target 2 TWO: random rotation: one of slots 2; this report's draw: slot 2 (R2.BBS)");
}

void SoundSetup(testing::WorkDir& w) {
    for (const char* name : {"LOGON1.BBS", "LOGON2.BBS", "XMAS.BBS", "BYE.BBS"}) {
        w.Screen(name, "\r\nart\r\n");
        w.Screen(std::string(name).substr(0, std::string(name).size() - 3) + "RIP", "!|rip\r\n");
    }
    w.Screen("BYE.SCR", "\x1b[2J\r\nansi art\r\n");
    w.Display("LOGON.BBS", "old");
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"LOGON1.BBS", "LOGON2.BBS"});
    w.targets[1] = MakeTarget("BYE", 1, 0, 0, 0, {"BYE.BBS"});
    w.holidays = Database({MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
}

// The sound setup's holiday and `more` after it.
void AddHolidays(testing::WorkDir& w, std::vector<HolidayRecord> more) {
    // Christmas goes in front. Record 1 of the file is the count, so Christmas is record 2 and the
    // first added holiday is record 3, the number one of the expected messages names.
    more.insert(more.begin(), MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25));
    w.holidays = Database(more);
}

// The status starts at -1, a value no test expects, so a result that was never filled in cannot
// pass for success.
struct CheckResult {
    int status = -1;
    std::string out;
};
// Calls RunCheck inside the test process, unlike the dry-run tests. The date is an argument here,
// so no faked clock is needed, and 20 December 2026 is the first night planned.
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
    EXPECT_EQ(r.out.find("Notes"), std::string::npos) << r.out;
    EXPECT_EQ(Tree(w.path()), before);
}

// A new board as --init makes it: with LOGON off there is nothing to do, and with LOGON on
// Hanukkah takes its one target on Christmas Day 2027. Neither fails a night: notes, exit 0.
TEST(Check, TheStartersFreshBoardChecksCleanWithItsNotes) {
    orb::testing::TempDir scratch;
    const fs::path board = scratch / "board";
    fs::create_directories(scratch / "display");
    std::ostringstream made;
    ASSERT_EQ(RunInit({board.string(), "--display", (scratch / "display").string()}, made, made), 0)
        << made.str();
    auto check = [&] {
        std::ostringstream out;
        const int status =
            RunCheck(ParseCommandLine(std::vector<const char*>{"--check"}), out, Date{2027, 1, 3}, board);
        return std::pair{status, out.str()};
    };
    auto [status, out] = check();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("No problems found.\nNotes (nothing fails):\nNo target is on"), std::string::npos)
        << out;

    Targets targets = LoadTargets(board / kTargetsFile);
    targets[0].on_off = 1;
    SaveTargets(targets, board / kTargetsFile);
    std::tie(status, out) = check();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(
        out.find("No problems found.\nNotes (nothing fails):\nHoliday Christmas Day (XMAS.BBS) goes to no "
                 "target: more holidays than targets flagged for them. (on 2027-12-25)\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("\n1 note.\n"), std::string::npos) << out;
}

// Hanukkah fell on 2026-12-05 and falls on 2027-12-25: not in the twelve months from 2026-12-20,
// but a holiday that moves like that is not a mistake.
TEST(Check, HolidayFallingJustAfterTheYearIsNoProblem) {
    testing::WorkDir w;
    SoundSetup(w);
    // Table-dated holidays take their columns by their order in the file, so thirteen others must
    // come before Hanukkah. Christmas Day, added in front, has a fixed date and uses up no column.
    std::vector<HolidayRecord> table;  // the 14th table-dated holiday is Hanukkah
    for (int column = 1; column <= 14; ++column)
        table.push_back(MakeHoliday("Feast " + std::to_string(column), "XMAS.BBS", kInternal));
    AddHolidays(w, table);
    w.WriteDataFiles();
    const CheckResult r = Check(w);
    // The one message is ruled out, not every finding: fourteen feasts share a single flagged
    // target, so the exit status is left unchecked.
    EXPECT_EQ(r.out.find("falls on no day"), std::string::npos) << r.out;
}

// Each kind the check finds, in a setup made to show it: a problem (exit status 1) or a note
// (nothing fails: exit status 0), listed under its own heading and in its own JSON array.
TEST(Check, FindsEachKindOfProblemAndNote) {
    const bool root = ::geteuid() == 0;  // root may write anywhere: the permission cases do not apply
    struct Case {
        const char* kind;
        const char* says;
        std::function<void(testing::WorkDir&)> spoil;  // before the data files are written
        std::function<void(testing::WorkDir&)> after;  // after
        bool needs_user = false;
        bool note = false;
    };
    auto none = [](testing::WorkDir&) {};
    const std::vector<Case> cases = {
        {"target_dir", "Target Path display/ is not a directory", none,
         [](testing::WorkDir& w) { fs::remove_all(w.display()); }},
        {"target_dir", "Target Path d\u00e9j\u00e0/ is not a directory",  // déjà, in UTF-8
         [](testing::WorkDir& w) { w.settings.target_path = "d\x82j\x85"; }, none},
        {"target_dir", "Every run stops: Error 70 display: not writable by user", none,
         [](testing::WorkDir& w) {
             fs::permissions(w.display(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         true},
        {"working_dir", "Every run with work stops: Error 70 ", none,
         [](testing::WorkDir& w) {
             fs::permissions(w.path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         true},
        {"swap_dat", "SWAP.DAT is not writable", none,
         [](testing::WorkDir& w) { fs::permissions(w.path() / kTargetsFile, fs::perms::owner_read); }, true},
        {"archive", "You are missing HOLISCRN.ZIP",
         [](testing::WorkDir& w) { w.settings.archive_file = "HOLISCRN.ZIP"; }, none},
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
        // The loose file of that name is taken instead (without one the screen is missing).
        {.kind = "screen_unusable",
         .says = "LOGON2.BBS in HOLISCRN.ZIP is skipped",
         .spoil =
             [](testing::WorkDir& w) {
                 w.settings.archive_file = "HOLISCRN.ZIP";
                 MakeZip(w.screens() / "HOLISCRN.ZIP",
                         {{"LOGON2.BBS", "\r\nsecret\r\n", testing::ZipEntry::kDeflate, true}});
             },
         .after = none,
         .note = true},
        // Listed in the archive but damaged: it unpacks to nothing, and the screen is missing.
        {"screen_missing",
         "LOGON2.BBS (slot 2 of target 1 LOGON) is not in HOLISCRN.ZIP or screens/: the target keeps",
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
        {"duplicate_target", "Target 4 men\u00fc has the name of target 3",
         [](testing::WorkDir& w) {
             w.targets[2] = MakeTarget("MEN\x9A", 1, 0, 1, 0, {"BYE.BBS"});
             w.targets[3] = MakeTarget("men\x81", 1, 0, 1, 0, {"BYE.BBS"});
         },
         none},
        {"case_variants", "in 2 letter cases (LOGON.BBS, logon.bbs)",
         [](testing::WorkDir& w) { w.Display("logon.bbs", "old too"); }, none},
        {.kind = "holiday_undated",
         .says = "Holiday Leap (LEAP.BBS, record 3) falls on no day",
         .spoil =
             [](testing::WorkDir& w) {
                 AddHolidays(w, {MakeHoliday("Leap", "LEAP.BBS", kVariable, 11, 7, 6)});
             },
         .after = none,
         .note = true},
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
        {.kind = "holiday_unshown",
         .says = "Holiday Christmas Day (XMAS.BBS) goes to no target",
         .spoil =
             [](testing::WorkDir& w) {
                 AddHolidays(w, {MakeHoliday("Boxing", "XMAS.BBS", kConstant, 12, 25)});
             },
         .after = none,
         .note = true},
        {"no_screens", "Target 3 EMPTY is on but has no screens",
         [](testing::WorkDir& w) { w.targets[2] = MakeTarget("EMPTY", 1, 0, 1, 0, {}); }, none},
        {.kind = "first_line_replaced",
         .says = "BYE.BBS: its first line (Goodbye!) holds text",
         .spoil = [](testing::WorkDir& w) { w.Screen("BYE.BBS", "Goodbye!\r\nart\r\n"); },
         .after = none,
         .note = true},
        {.kind = "first_line_replaced",
         .says = "BYE.SCR: its first line (^[[2JFarewell) holds text",
         .spoil = [](testing::WorkDir& w) { w.Screen("BYE.SCR", "\x1b[2JFarewell\r\nart\r\n"); },
         .after = none,
         .note = true},
        {.kind = "nothing_on",
         .says = "No target is on: the run does nothing.",
         .spoil =
             [](testing::WorkDir& w) {
                 for (TargetRecord& t : w.targets) t.on_off = 0;
             },
         .after = none,
         .note = true},
        // Valid, the bytes past the record kept, but a hand edit may have moved its fields.
        {.kind = "settings_long",
         .says =
             "ORBENT.INI is 157 bytes; its record is 150. The bytes past it are kept, but a hand edit may "
             "have moved the fields",
         .spoil = none,
         .after =
             [](testing::WorkDir& w) {
                 std::string ini = orb::testing::ReadText(w.path() / kSettingsFile);
                 WriteText(w.path() / kSettingsFile, ini + "BBS ANS");
             },
         .note = true},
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
        EXPECT_EQ(r.status, c.note ? 0 : 1) << c.says << "\n" << r.out;
        const std::size_t notes = r.out.find("\nNotes (nothing fails):\n");
        const std::size_t at = r.out.find(c.says);
        ASSERT_NE(at, std::string::npos) << r.out;
        if (c.note) {
            EXPECT_NE(r.out.find("\nNo problems found.\n"), std::string::npos) << r.out;
            EXPECT_TRUE(notes != std::string::npos && at > notes) << r.out;
            EXPECT_NE(r.out.find("\n1 note.\n"), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.out.find("\nProblems:\n"), std::string::npos) << r.out;
            EXPECT_LT(at, notes) << r.out;
        }
        EXPECT_NE(r.out.find("  what to do: ", at), std::string::npos);
        r = Check(w, true);
        const std::size_t kind = r.out.find(std::string("\"kind\": \"") + c.kind + "\"");
        ASSERT_NE(kind, std::string::npos) << c.kind << r.out;
        EXPECT_EQ(kind > r.out.find("\"notes\": ["), c.note) << c.kind << r.out;
        EXPECT_EQ(Tree(w.path()), before) << c.kind;
        std::error_code ec;
        fs::permissions(w.display(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

// Seasons are dated on each of their days, the one begun in the year before the first night too;
// giving way to one-day holidays is no problem, but a season never shown is a note.
TEST(Check, SeasonsOnEachOfTheirNights) {
    testing::WorkDir w;
    SoundSetup(w);
    w.Screen("SEASON.BBS", "\r\nart\r\n");
    w.Screen("SEASON.RIP", "!|rip\r\n");
    AddHolidays(w, {MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 10, 28),  // to January 6
                    MakeHoliday("Christmas Eve", "XMAS.BBS", kConstant, 12, 24),
                    MakeHoliday("Christmas week", "SEASON.BBS", kConstant, 12, 24, 2),
                    MakeHoliday("Lost season", "LOST.BBS", kConstant, 3, 1, 10)});
    w.WriteDataFiles();
    CheckResult r = Check(w);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(
        r.out.find(
            "LOST.BBS (holiday Lost season for target 1 LOGON) is not in screens/: the target keeps its "
            "current screen. (first on 2027-03-01, 10 nights)"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("goes to no target"), std::string::npos);
    EXPECT_NE(
        r.out.find("Season Christmas week (SEASON.BBS, record 5) is shown on none of its days from "
                   "2026-12-20 to 2027-12-19"),
        std::string::npos);
    EXPECT_EQ(r.out.find("Season Holiday season"), std::string::npos);
    EXPECT_NE(r.out.find("1 problem."), std::string::npos);

    // A note alone leaves the exit status 0, from a first night in the days of last year's season.
    AddHolidays(w, {MakeHoliday("Holiday season", "SEASON.BBS", kConstant, 12, 1, 37),  // to January 6
                    MakeHoliday("Christmas Eve", "XMAS.BBS", kConstant, 12, 24),
                    MakeHoliday("Christmas week", "SEASON.BBS", kConstant, 12, 24, 2)});
    w.WriteDataFiles();
    std::ostringstream out;
    EXPECT_EQ(RunCheck(ParseCommandLine(std::vector<const char*>{"--check", "--json"}), out, Date{2027, 1, 6},
                       w.path()),
              0)
        << out.str();
    EXPECT_NE(out.str().find("\"problems\": [],\n  \"notes\": [\n    {\n      \"kind\": \"season_unshown\""),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("Season Holiday season"), std::string::npos);
}

// The check against the nights themselves: on a board whose problems show on known nights, each
// problem's first night and count are what the runs of those nights, one by one, meet.
TEST(Check, EachProblemsFirstNightAndCountAreWhatTheNightsMeet) {
    testing::WorkDir w;
    w.settings.graphic_support = 0;
    for (const char* name : {"ROT1.BBS", "ROT2.BBS", "BYE1.BBS", "BYE2.BBS", "XMAS.BBS"}) w.Screen(name, "\r\nart\r\n");
    // LOGON steps through three screens, the third missing, and takes the holidays on their
    // nights (which hold its rotation back); St Patrick's screen is missing. On June 1st eleven
    // holidays stop the run, and no rotation moves on.
    w.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"ROT1.BBS", "ROT2.BBS", "ROT3.BBS"});
    w.targets[1] = MakeTarget("BYE", 1, 0, 1, 0, {"BYE1.BBS", "BYE2.BBS"});
    std::vector<HolidayRecord> holidays(11, MakeHoliday("Crowd", "XMAS.BBS", kConstant, 6, 1));
    holidays.push_back(MakeHoliday("St Patrick", "PADDY.BBS", kConstant, 3, 17));
    holidays.push_back(MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25));
    w.holidays = Database(holidays);
    w.WriteDataFiles();

    using Met = std::pair<std::string, int>;      // the first night and how many
    using Meetings = std::map<std::string, Met>;  // by the missing screen, or "stops"

    testing::OrbentOptions options;
    options.when = "2026-01-10 03:00:00";
    options.args = {"--check"};
    const testing::OrbentRun check = testing::RunOrbent(w.path(), options);
    ASSERT_EQ(check.status, 1) << check.output;
    ASSERT_NE(check.output.find("from 2026-01-10 to 2027-01-09 (365 planned)"), std::string::npos) << check.output;
    Meetings checked;
    const std::regex problem(R"((\S+ \(.*\) is not in screens/|The run stops): .*\((?:first )?on (\S+?)(?:, (\d+) nights)?\))");
    for (const std::string& line : testing::SplitLines(check.output)) {
        std::smatch m;
        if (!std::regex_match(line, m, problem)) continue;
        const std::string what = m[1];
        checked[what == "The run stops" ? "stops" : what.substr(0, what.find(' '))] = {
            m[2], m[3].matched ? std::stoi(m[3]) : 1};
    }

    Meetings met;
    options.args.clear();
    using namespace std::chrono;
    for (sys_days night = 2026y / January / 10; night < sys_days(2027y / January / 10); night += days(1)) {
        const year_month_day d(night);
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                      static_cast<unsigned>(d.day()));
        options.when = std::string(when) + " 03:00:00";
        const testing::OrbentRun run = testing::RunOrbent(w.path(), options);
        auto meet = [&](const std::string& what) {
            auto& [first, nights] = met[what];
            if (nights++ == 0) first = when;
        };
        if (run.status == 1) meet("stops");
        for (const std::string& line : testing::SplitLines(run.output))
            if (const std::size_t at = line.find(" is not in screens/; "); at != std::string::npos)
                meet(line.substr(0, at));
    }
    ASSERT_EQ(met.size(), 3u);
    EXPECT_EQ(met["PADDY.BBS"], (Met{"2026-03-17", 1}));
    EXPECT_EQ(met["stops"], (Met{"2026-06-01", 1}));
    EXPECT_EQ(checked, met) << check.output;
}

}  // namespace
}  // namespace orb::swapper
