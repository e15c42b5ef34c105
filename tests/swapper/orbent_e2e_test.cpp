// The real program in scratch working directories, with the date fixed by libfaketime.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <set>

#include "common/data_files.h"
#include "tests/support/movable_feasts.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

using orb::testing::ReadBytes;
using orb::testing::ReadText;
using orb::testing::WriteText;
using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;
using testing::MakeZip;
using testing::OrbentOptions;
using testing::OrbentRun;
using testing::RunOrbent;
using Lines = std::vector<std::string>;

// Compared as a whole line, so any change to the program's title line has to be made here too.
const std::string kBanner = "Orbent v4.0 - Copyright (c) 2026 The Orb Team";

using testing::SplitLines;

// googletest builds a new fixture for each test, so each one starts with its own directory. Tests
// fill `work` in memory, save it with WriteDataFiles, call Run and then look at the output lines
// and the files.
class OrbentTest : public ::testing::Test {
  protected:
    // Replaces `lines` as well as returning the result, so RunLines and Banner speak of the latest
    // run. Tests that run twice must check the first output before the second run.
    OrbentRun Run(const OrbentOptions& options = {}) {
        OrbentRun run = RunOrbent(work.path(), options);
        lines = SplitLines(run.output);
        return run;
    }
    // The lines after the run's first line and the banner.
    Lines RunLines() const { return lines.size() < 2 ? Lines{} : Lines(lines.begin() + 2, lines.end()); }
    // The lines after the first.
    Lines Banner() const { return lines.empty() ? Lines{} : Lines(lines.begin() + 1, lines.end()); }
    // Reads from display/ whatever Target Path is set to, so a test that changes the path must
    // read its file elsewhere.
    std::string Shown(const std::string& name) const { return ReadText(work.display() / name); }
    std::vector<std::uint8_t> SwapDat() const { return ReadBytes(work.path() / kTargetsFile); }

    // Its settings, targets, holidays and bbs_type stay in memory until WriteDataFiles; a change
    // after that call does not reach the program.
    testing::WorkDir work;
    Lines lines;
};

// The road of one nightly run: Christmas, a holiday screen and its graphic companion from the
// archive, the clear-screen line of package 2, the rotation of another target saved.
TEST_F(OrbentTest, ChristmasNight) {
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"XMAS.BBS", "Merry Christmas!\r\n@0E@Ho ho ho\r\n"},
                                              {"XMAS.RIP", "!|*|c0F|Merry|#|#|#\r\n"},
                                              {"SPRING.BBS", "not today\r\n"}});
    work.Screen("WELCOME1.BBS", "first\r\nwelcome one\r\n");
    work.Screen("WELCOME2.BBS", "first\r\nwelcome two\r\n");
    work.Display("LOGON.BBS", "last night's logon");
    work.Display("LOGON.SCR", "an ANSI logon");
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.targets[0] = MakeTarget("LOGON", 1, 1, 0, 0, {"PLAIN.BBS"});
    work.targets[2] = MakeTarget("WELCOME", 1, 0, 1, 1, {"WELCOME1.BBS", "WELCOME2.BBS"});
    work.holidays = Database({MakeHoliday("Spring", "SPRING.BBS", kConstant, 3, 21),
                              MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
    work.WriteDataFiles();
    const std::vector<std::uint8_t> before = SwapDat();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 18), "2026-12-25 03:00:0");
    EXPECT_EQ(lines[0].substr(19), ", today: Christmas Day.");
    EXPECT_EQ(Banner(),
              (Lines{kBanner, "!LOGON!", "Kept a copy of display/LOGON.BBS in originals/LOGON.BBS",
                     "Kept a copy of display/LOGON.SCR in originals/LOGON.SCR", "XMAS.RIP",
                     "Copied XMAS.RIP from HOLISCRN.ZIP to display/LOGON.RIP", "XMAS.BBS",
                     "Copied XMAS.BBS from HOLISCRN.ZIP to display/LOGON.BBS", "One moment please...",
                     "Adding 'CLS' to XMAS.BBS...", "Removed display/LOGON.SCR", "!WELCOME!", "WELCOME2.RIP",
                     "WELCOME2.RIP is not in HOLISCRN.ZIP or screens/; WELCOME gets no graphic companion.",
                     "WELCOME2.BBS", "Copied screens/WELCOME2.BBS to display/WELCOME.BBS",
                     "One moment please...", "Adding 'CLS' to WELCOME2.BBS...", "2 targets swapped; exit status 0."}));
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.output.find('\a'), std::string::npos);
    EXPECT_EQ(work.DisplayNames(), (Lines{"LOGON.BBS", "LOGON.RIP", "WELCOME.BBS"}));
    EXPECT_EQ(Shown("LOGON.BBS"), "@CLS@@0F@\r\n@0E@Ho ho ho\r\n");
    EXPECT_EQ(Shown("LOGON.RIP"), "!|*|c0F|Merry|#|#|#\r\n");
    EXPECT_EQ(Shown("WELCOME.BBS"), "@CLS@@0F@\r\nwelcome two\r\n");
    // Nothing extracted is left in the Source directory.
    EXPECT_EQ(work.ScreenNames(), (Lines{"HOLISCRN.ZIP", "WELCOME1.BBS", "WELCOME2.BBS"}));

    // SWAP.DAT: only WELCOME's Last Copied word changed (1 -> 2); LOGON showed a holiday.
    std::vector<std::uint8_t> after = SwapDat();
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    EXPECT_EQ(changed, std::vector<std::size_t>{2 * TargetRecord::kSize + 14});
    EXPECT_EQ(after[2 * TargetRecord::kSize + 14], 2);
}

TEST_F(OrbentTest, NothingToDo) {
    work.targets[0] = MakeTarget("LOGON", 0, 1, 0, 0, {"A.BBS"});
    work.WriteDataFiles();  // no ORBENT.DAT: not needed
    std::vector<std::uint8_t> bytes = SwapDat();
    bytes.push_back(0x42);  // bytes past the ten records are the sysop's too
    orb::testing::WriteBytes(work.path() / kTargetsFile, bytes);

    OrbentRun run = Run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Banner(), (Lines{kBanner, "Nada damn thing.", "Nothing to do; exit status 0."}));
    EXPECT_EQ(SwapDat(), bytes);
}

TEST_F(OrbentTest, FailuresEndTheRunWithTheirMessage) {
    const std::string working = " ORBENT working directory.  Error!   ";
    struct Case {
        const char* what;
        std::function<void(testing::WorkDir&)> arrange;
        Lines expected;
        const char* gone = nullptr;  // a file the existence test removes
    } cases[] = {
        {"ORBENT.INI missing",
         [](testing::WorkDir& w) { std::filesystem::remove(w.path() / kSettingsFile); },
         {" You are missing ORBENT.INI from the ", working}},
        {"ORBENT.INI empty",
         [](testing::WorkDir& w) { WriteText(w.path() / kSettingsFile, ""); },
         {" You are missing ORBENT.INI from the ", working},
         kSettingsFile},
        {"ORBENT.INI cut short by a hand edit",
         [](testing::WorkDir& w) {
             const auto record = w.settings.Encode();
             orb::testing::WriteBytes(w.path() / kSettingsFile,
                                      std::vector<std::uint8_t>(record.begin(), record.begin() + 100));
         },
         {"Error  62 ", "ORBENT.INI is 100 bytes; its record is 150. Set it with orbcfg."}},
        {"SWAP.DAT missing",
         [](testing::WorkDir& w) { std::filesystem::remove(w.path() / kTargetsFile); },
         {" You are missing SWAP.DAT from the ", working}},
        {"SWAP.DAT empty",
         [](testing::WorkDir& w) { WriteText(w.path() / kTargetsFile, ""); },
         {" You are missing SWAP.DAT from the ", working},
         kTargetsFile},
        {"ORBENT.DAT missing with a flagged target (switched off)",
         [](testing::WorkDir& w) {
             w.targets[1] = MakeTarget("OTHER", 0, 1, 0, 0, {});
             w.WriteDataFiles();
             std::filesystem::remove(w.path() / kHolidaysFile);
         },
         {" You are missing ORBENT.DAT from the ", working}},
        {"archive missing, though the screen lies loose",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "SCREENS.ZIP";
             w.WriteDataFiles();
         },
         {" You are missing HOLISCRN.ZIP from the ", " ORBENT screens directory.    Error!   ",
          " Looked for SCREENS.ZIP in screens/."}},
        {"archive empty",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "screens.zip";
             w.WriteDataFiles();
             w.Screen("SCREENS.ZIP", "");
         },
         {" You are missing HOLISCRN.ZIP from the ", " ORBENT screens directory.    Error!   ",
          " SCREENS.ZIP in screens/ is empty."}},
        {"eleven holidays today",
         [](testing::WorkDir& w) {
             w.targets[0].flagged = 1;
             std::vector<HolidayRecord> eleven(11, MakeHoliday("Xmas", "XMAS.BBS", kConstant, 12, 25));
             w.holidays = Database(eleven);
             w.WriteDataFiles();
         },
         {"Error  9 ",
          "ORBENT.DAT: record 12 is an 11th holiday on today's date; at most 10 fit, one for each target"}},
        {"a holiday count above 400",
         [](testing::WorkDir& w) {
             w.targets[0].flagged = 1;
             w.holidays = Database({MakeHoliday("Xmas", "XMAS.BBS", kConstant, 12, 25)});
             w.holidays[0].month = 401;
             w.WriteDataFiles();
         },
         {"Error  9 ", "ORBENT.DAT: record 1 counts 401 holidays; the file holds at most 400"}},
        {"Target directory missing",
         [](testing::WorkDir& w) { std::filesystem::remove_all(w.display()); },
         {"Error  76 ", "display: the directory does not exist"}},
        {"Source directory missing",
         [](testing::WorkDir& w) { std::filesystem::remove_all(w.screens()); },
         {"Error  76 ", "screens: the directory does not exist"}},
        {"Source Path a file",
         [](testing::WorkDir& w) {
             WriteText(w.path() / "screens.txt", "not a directory");
             w.settings.source_path = "screens.txt";
             w.WriteDataFiles();
         },
         {"Error  76 ", "screens.txt: is not a directory"}},
        {"archive that is not a ZIP file",
         [](testing::WorkDir& w) {
             w.settings.archive_file = "HOLISCRN.ZIP";
             w.WriteDataFiles();
             w.Screen("HOLISCRN.ZIP", "PK? no.");
         },
         {"Error  57 ", "screens/HOLISCRN.ZIP: not a readable ZIP archive (its end record is missing)"}},
    };
    for (const Case& c : cases) {
        testing::WorkDir fresh;
        work.settings = fresh.settings;
        work.holidays.clear();
        for (const auto& e : std::filesystem::directory_iterator(work.path()))
            std::filesystem::remove_all(e.path());
        std::filesystem::create_directory(work.screens());
        std::filesystem::create_directory(work.display());
        work.targets.fill(TargetRecord::Blank());
        work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"ROT.BBS"});
        work.Screen("ROT.BBS", "rotation\r\n");
        work.Display("LOGON.BBS", "last night's");
        work.Display("LOGON.RIP", "last night's companion");
        work.WriteDataFiles();
        c.arrange(work);
        const bool swap_dat = std::filesystem::exists(work.path() / kTargetsFile);
        const std::vector<std::uint8_t> before = swap_dat ? SwapDat() : std::vector<std::uint8_t>{};
        const bool display = std::filesystem::exists(work.display());

        OrbentRun run = Run();

        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        Lines expected = c.expected;
        expected.push_back("The run failed; exit status 1.");  // a log's last line, after a failure too
        EXPECT_EQ(RunLines(), expected) << c.what << "\n" << run.output;
        if (display) {
            // Every failure a plan can see comes before anything is changed.
            EXPECT_EQ(work.DisplayNames(), (Lines{"LOGON.BBS", "LOGON.RIP"})) << c.what;
            EXPECT_EQ(Shown("LOGON.BBS"), "last night's") << c.what;
        }
        if (swap_dat && !before.empty()) {
            EXPECT_EQ(SwapDat(), before) << c.what;  // not written after a failure
        }
        if (c.gone != nullptr) {
            EXPECT_FALSE(std::filesystem::exists(work.path() / c.gone)) << c.what;
        }
    }
}

// A screen found nowhere costs the board nothing: the target keeps its display files and its
// companion, the rotation still moves on, and the exit status says a target kept its screen.
TEST_F(OrbentTest, ScreenFoundNowhereKeepsTheTargetAsItIs) {
    work.Screen("NEWS2.BBS", "news\r\n");
    work.Display("LOGON.BBS", "last night's logon");
    work.Display("LOGON.RIP", "last night's rip");
    work.Display("NEWS.BBS", "old news");
    work.Display("NEWS.RIP", "stale rip");
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"GONE.BBS", "ALSO.BBS"});
    work.targets[1] = MakeTarget("NEWS", 1, 0, 1, 1, {"NEWS1.BBS", "NEWS2.BBS"});
    work.targets[2] = MakeTarget("EMPTY", 1, 0, 1, 0, {});
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(RunLines(),
              (Lines{"!LOGON!", "GONE.BBS is not in screens/; LOGON keeps its current screen.", "!NEWS!",
                     "Kept a copy of display/NEWS.BBS in originals/NEWS.BBS",
                     "Kept a copy of display/NEWS.RIP in originals/NEWS.RIP",
                     "NEWS2.RIP is not in screens/; NEWS gets no graphic companion.",
                     "Copied screens/NEWS2.BBS to display/NEWS.BBS", "One moment please...",
                     "Adding 'CLS' to NEWS2.BBS...", "Removed display/NEWS.RIP", "!EMPTY!",
                     "Rotation slot 1 of EMPTY is blank; EMPTY keeps its current screen.",
                     "1 target swapped, 2 kept their screens; exit status 3."}));
    EXPECT_EQ(Shown("LOGON.BBS"), "last night's logon");
    EXPECT_EQ(Shown("LOGON.RIP"), "last night's rip");
    // Once NEWS's new screen is in, its old companion goes: no stale picture beside it.
    EXPECT_EQ(work.DisplayNames(), (Lines{"LOGON.BBS", "LOGON.RIP", "NEWS.BBS"}));
    EXPECT_EQ(LoadTargets(work.path() / kTargetsFile)[0].last_copied, 1);  // tomorrow tries ALSO.BBS
}

// A new display file is spelled like the target's display files already there; one that replaces
// another keeps its permission bits (and group, where the run may set it), and one of a new name
// takes those of the display file it stands in for (of the ASCII type, else ANSI, else graphic).
TEST_F(OrbentTest, LetterCaseAndModeFollowTheOldFiles) {
    struct Case {
        const char* target;
        std::vector<std::pair<std::string, mode_t>> old;  // display files before, with their modes
        const char* screen;
        Lines after;
    } cases[] = {
        // A text screen's other text version goes in beside it, named the same way.
        {"ONE", {{"one.bbs", 0640}}, "X.SCR", {"one.bbs", "one.scr"}},
        {"TWO", {{"Two.Scr", 0644}}, "X.BBS", {"Two.BBS", "Two.Scr"}},
        {"THREE", {{"THREE.rip", 0604}}, "X.BBS", {"THREE.bbs", "THREE.scr"}},
        {"FOUR", {{"four.scr", 0600}, {"Four.Bbs", 0664}}, "X.RIP", {"Four.RIP"}},
        // Of two variants, neither exact, the first in name order is replaced, the other goes.
        {"FIVE", {{"five.BBS", 0640}, {"FIVE.bbs", 0604}}, "X.BBS", {"FIVE.bbs", "FIVE.scr"}},
        {"SIX", {}, "X.SCR", {"SIX.BBS", "SIX.SCR"}},
    };
    work.Screen("X.BBS", "ascii");
    work.Screen("X.SCR", "ansi");
    work.Screen("X.RIP", "rip");
    work.settings.graphic_support = 0;
    work.bbs_type = 1;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        work.targets[i] = MakeTarget(cases[i].target, 1, 0, 1, 0, {cases[i].screen});
        for (const auto& [name, mode] : cases[i].old) {
            work.Display(name, "old");
            ::chmod((work.display() / name).c_str(), mode);
        }
    }
    // Root may hand the file to any group: the old file's comes over.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((work.display() / "one.bbs").c_str(), static_cast<uid_t>(-1), 4242), 0);
    }
    work.WriteDataFiles();
    ::umask(077);  // the run's own umask must not decide the mode of a file it replaces
    OrbentRun run = Run();
    ::umask(022);
    ASSERT_EQ(run.status, 0) << run.output;

    Lines all;
    for (const Case& c : cases) all.insert(all.end(), c.after.begin(), c.after.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(work.DisplayNames(), all);
    auto mode_of = [&](const std::string& name) {
        struct stat st {};
        ::stat((work.display() / name).c_str(), &st);
        return st;
    };
    EXPECT_EQ(mode_of("FIVE.bbs").st_mode & 07777, 0604u);   // replaced in place: its own bits
    EXPECT_EQ(mode_of("Four.RIP").st_mode & 07777, 0664u);   // a new name: Four.Bbs's bits
    EXPECT_EQ(mode_of("one.scr").st_mode & 07777, 0640u);    // one.bbs's
    EXPECT_EQ(mode_of("SIX.SCR").st_mode & 07777, 0600u);    // none to stand in for: the run's umask
    if (root) {
        EXPECT_EQ(mode_of("one.scr").st_gid, 4242u);
    }
    // A file that replaces one of its own name keeps its group too.
    if (root) {
        ASSERT_EQ(::chown((work.display() / "FIVE.bbs").c_str(), static_cast<uid_t>(-1), 4242), 0);
    }
    ::chmod((work.display() / "FIVE.bbs").c_str(), 0640);
    ASSERT_EQ(Run().status, 0);
    EXPECT_EQ(mode_of("FIVE.bbs").st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(mode_of("FIVE.bbs").st_gid, 4242u);
    }
}

// Cron starts the run at the same second every night: the seed must not come from the clock.
TEST_F(OrbentTest, RandomRotationUnderCronShowsEveryScreen) {
    // Each screen holds its own name, so the contents tell which one was shown.
    for (const char* name : {"A.BBS", "B.BBS", "C.BBS"}) work.Screen(name, std::string(name) + "\r\n");
    // Other packages replace the first line. These screens have no second one, so all three would
    // look alike.
    work.bbs_type = 1;
    work.settings.graphic_support = 0;
    work.targets[0] = MakeTarget("LOGON", 1, 0, 0, 0, {"A.BBS", "B.BBS", "C.BBS"});
    work.WriteDataFiles();
    std::set<std::string> seen;
    std::string last;
    OrbentOptions options;
    // The same second for all thirty runs, so a seed taken from the time would repeat the same
    // draw.
    options.when = "2026-06-10 00:05:00";
    for (int night = 0; night < 30; ++night) {
        ASSERT_EQ(Run(options).status, 0);
        const std::string shown = Shown("LOGON.BBS");
        // On the first night `last` is empty and the comparison holds by itself; from then on it
        // relies on Last Copied in SWAP.DAT, which is not written again between the runs.
        EXPECT_NE(shown, last) << "night " << night;  // never the same screen twice in a row
        last = shown;
        seen.insert(shown);
    }
    // Nights 1 and 2 show two different screens. If the two that may follow are equally likely,
    // the chance that the third stays away for the other 28 nights is 1 in 2 to the power 28.
    EXPECT_EQ(seen.size(), 3u);
}

// A log of several nights: each run starts with its date, time and today's holidays by name.
TEST_F(OrbentTest, LogOfThreeNightsNamesEachDateAndHoliday) {
    work.Screen("EVE.BBS", "eve\r\n");
    work.Screen("XMAS.BBS", "xmas\r\n");
    work.Screen("ROT.BBS", "rot\r\n");
    work.settings.graphic_support = 0;
    work.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"ROT.BBS"});
    // HANUK.BBS has no file. With one flagged target, Christmas Day gets the place and Hanukkah is
    // only reported, so the missing file does not turn the status into 3.
    work.holidays = Database({MakeHoliday("Christmas Eve", "EVE.BBS", kConstant, 12, 24),
                              MakeHoliday("Hanukkah", "HANUK.BBS", kConstant, 12, 25),
                              MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
    work.WriteDataFiles();
    std::string log;
    OrbentOptions options;
    for (const char* night : {"2026-12-24 00:05:00", "2026-12-25 00:05:00", "2026-12-26 00:05:00"}) {
        options.when = night;
        OrbentRun run = Run(options);
        ASSERT_EQ(run.status, 0) << run.output;
        log += run.output;
    }
    Lines firsts;
    // Picks the first line of each run out of the joined log. The seconds, characters 16 to 18,
    // are cut out because the start time may drift.
    for (const std::string& line : SplitLines(log))
        if (line.rfind("2026-", 0) == 0) firsts.push_back(line.substr(0, 16) + line.substr(19));
    EXPECT_EQ(firsts, (Lines{"2026-12-24 00:05, today: Christmas Eve.",
                             "2026-12-25 00:05, today: Hanukkah, Christmas Day.",
                             "2026-12-26 00:05, no holiday today."}));
    EXPECT_NE(log.find("No target is left for today's Hanukkah (HANUK.BBS): more holidays than targets "
                       "flagged for them.\n"),
              std::string::npos)
        << log;
}

TEST_F(OrbentTest, FileSizeLimitIsDiskFullNotACrash) {
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"BIG.BBS"});
    work.Screen("BIG.BBS", "title\r\n" + std::string(5000, 'x') + "\r\n");
    work.WriteDataFiles();
    OrbentOptions options;
    options.file_size_limit = 1000;
    OrbentRun run = Run(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(RunLines(),
              (Lines{"!LOGON!", "BIG.RIP is not in screens/; LOGON gets no graphic companion.", "Error  61 ",
                     "display/LOGON.BBS: File too large", "Kept their screens: LOGON.",
                     "The run failed; exit status 1."}));
    EXPECT_TRUE(work.DisplayNames().empty());  // no half-written file, no temporary left behind
}

// A run killed while it wrote a display file or SWAP.DAT leaves a hidden temporary file beside it;
// the next run removes those that are plainly stale, and never takes one for a display file. The
// sysop's own hidden files beside them stay, however much they look like temporaries.
TEST_F(OrbentTest, TemporaryFilesOfAKilledRunAreRemovedOnceStale) {
    // libfaketime shows file times shifted with the clock it fakes, so ages count from the real now.
    const std::time_t now = std::time(nullptr);
    auto leftover = [](const std::filesystem::path& file, std::time_t mtime) {
        WriteText(file, "half a screen");
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    };
    leftover(work.display() / ".LOGON.BBS.~orbent~k1ll3d", now - 7200);
    leftover(work.display() / ".logon.rip.~orbent~Kill3D", now - 7200);
    leftover(work.display() / ".LOGON.BBS.~orbent~r3cent", now - 10);   // a run going on at this moment?
    leftover(work.display() / ".NEWS.BBS.~orbent~abcdef", now - 7200);  // not a target of this BBS
    leftover(work.display() / ".LOGON.BBS.backup", now - 7200);
    leftover(work.path() / ".SWAP.DAT.~orbent~abc123", now - 7200);
    for (const char* own : {".SWAP.DAT.before", ".ORBENT.INI.before", ".ORBENT.DAT.mynote"})
        leftover(work.path() / own, now - 7200);
    work.Screen("ROT.BBS", "first\r\nrotation\r\n");
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"ROT.BBS"});
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(work.DisplayNames(), (Lines{".LOGON.BBS.backup", ".LOGON.BBS.~orbent~r3cent",
                                          ".NEWS.BBS.~orbent~abcdef", "LOGON.BBS"}));
    EXPECT_EQ(Shown("LOGON.BBS"), "@CLS@@0F@\r\nrotation\r\n");
    EXPECT_FALSE(std::filesystem::exists(work.path() / ".SWAP.DAT.~orbent~abc123"));
    for (const char* own : {".SWAP.DAT.before", ".ORBENT.INI.before", ".ORBENT.DAT.mynote"})
        EXPECT_TRUE(std::filesystem::exists(work.path() / own)) << own;
}

TEST_F(OrbentTest, ClearScreenLineOfEveryPackage) {
    // The two strings are what the first line becomes in a .BBS and in a .SCR screen. The number
    // -2 is expected to act like packages 4, 6 and 7, and no file at all like package 2.
    struct Case {
        int package;  // 0: no BBSTYPE.DAT
        std::string ascii;
        std::string ansi;
    } cases[] = {
        {1, "", ""},
        {2, "@CLS@@0F@", "@CLS@\x1b[0;1m"},
        {3, "@7|15|16", "@7\x1b[0;1m"},
        {4, "@CLS@", "@CLS@\x1b[0;1m"},
        {5, "@cls@@x0F", "@cls@\x1b[0;1m"},
        {6, "@CLS@", "@CLS@\x1b[0;1m"},
        {7, "@CLS@", "@CLS@\x1b[0;1m"},
        {-2, "@CLS@", "@CLS@\x1b[0;1m"},
        {0, "@CLS@@0F@", "@CLS@\x1b[0;1m"},
    };
    // The text ends without a line end. Packages that rewrite the first line are expected to add
    // one, package 1 to leave the file as it is.
    work.Screen("ROT.BBS", "old first line\r\nascii body");
    // The first line carries its own clear and colour codes, which must go with it. The SAUCE
    // record after the 0x1A byte is not art and has to stay last.
    work.Screen("ROT.SCR", "\x1b[2J\x1b[1;33mold\r\n\x1b[0;36mansi body\r\n\x1aSAUCE00");
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"ROT.BBS"});
    work.targets[1] = MakeTarget("MENU", 1, 0, 1, 0, {"ROT.SCR"});
    for (const Case& c : cases) {
        // WriteDataFiles writes no such file for package 0, so the one from the round before would
        // otherwise still be there and decide the result.
        std::filesystem::remove(work.path() / kBbsTypeFile);
        work.bbs_type = c.package;
        work.WriteDataFiles();
        OrbentRun run = Run();
        ASSERT_EQ(run.status, 0) << run.output;
        // Package 1 is a plain copy: same first line, no line end added, and no "One moment
        // please..." because there is nothing to rewrite.
        if (c.package == 1) {
            EXPECT_EQ(Shown("LOGON.BBS"), "old first line\r\nascii body");
            EXPECT_EQ(Shown("MENU.SCR"), "\x1b[2J\x1b[1;33mold\r\n\x1b[0;36mansi body\r\n\x1aSAUCE00");
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "One moment please..."), 0);
        } else {
            EXPECT_EQ(Shown("LOGON.BBS"), c.ascii + "\r\nascii body\r\n") << c.package;
            // The second line keeps its own colour code, and no line end is added, since the art
            // already has one before the 0x1A byte.
            EXPECT_EQ(Shown("MENU.SCR"), c.ansi + "\r\n\x1b[0;36mansi body\r\n\x1aSAUCE00") << c.package;
        }
    }
}

TEST_F(OrbentTest, LongScreensAndScreensWithoutALineEndKeepAllTheirArt) {
    // "SAUCE00" and 121 spaces make the 128 bytes of a SAUCE record, after the 0x1A byte that ends
    // the text.
    const std::string sauce = "\x1a" "SAUCE00" + std::string(121, ' ');
    std::string tall = "\x1b[2J\r\n";
    // Rows 2 to 200, each in one of eight colours. Any fixed limit on lines in the program would
    // cut some of them off.
    for (int i = 2; i <= 200; ++i) tall += "\x1b[1;3" + std::to_string(i % 8) + "m row " + std::to_string(i) + "\r\n";
    // A terminal wraps this at 80 columns, but the file holds no line end. Treating all of it as
    // the first line would throw the whole picture away.
    const std::string wrapped = "\x1b[0;44m" + std::string(800, '\xdb');  // ten rows of 80 columns
    // TALL.SCR comes from the archive and WRAPPED.SCR lies loose, so both ways of reading a screen
    // are tried with long art.
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"TALL.SCR", tall + sauce}});
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.Screen("WRAPPED.SCR", wrapped + sauce);
    work.targets[0] = MakeTarget("ONE", 1, 0, 1, 0, {"TALL.SCR"});
    work.targets[1] = MakeTarget("TWO", 1, 0, 1, 0, {"WRAPPED.SCR"});
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 0) << run.output;
    // Everything after the first line end is kept to the last row, with the SAUCE record directly
    // behind it.
    EXPECT_EQ(Shown("ONE.SCR"), "@CLS@\x1b[0;1m\r\n" + tall.substr(tall.find('\n') + 1) + sauce);
    // There is no first line to replace, so the codes are put in front on a line of their own. The
    // art is closed with a line end before the record.
    EXPECT_EQ(Shown("TWO.SCR"), "@CLS@\x1b[0;1m\r\n" + wrapped + "\r\n" + sauce);
    EXPECT_EQ(LoadTargets(work.path() / kTargetsFile)[1].last_copied, 1);  // SWAP.DAT written
}

TEST_F(OrbentTest, MoreThan400DatesOnAFridayThe13th) {
    // The count record, 398 fixed days and every Friday the 13th (three in 2026): 401 dates.
    std::vector<HolidayRecord> records;
    // Month and day are the same number, 1 January, 2 February and so on to 12 December. None is
    // 13 November, so no fixed day competes for the target.
    for (int i = 0; i < 398; ++i) records.push_back(MakeHoliday("Day", "DAY.BBS", kConstant, i % 12 + 1, i % 12 + 1));
    // Stands behind the 398 fixed days, so it is lost if the dates are cut off at 400.
    records.push_back(MakeHoliday("Friday the 13th", "QZ3074.BBS", kInternal));
    work.holidays = Database(records);
    work.Screen("QZ3074.BBS", "first\r\nspooky\r\n");
    // ROT.BBS does not exist. If the holiday were missed, the rotation would fail and the status
    // would be 3.
    work.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"ROT.BBS"});
    work.WriteDataFiles();
    OrbentOptions options;
    options.when = "2026-11-13 03:00:00";

    OrbentRun run = Run(options);

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Shown("LOGON.BBS"), "@CLS@@0F@\r\nspooky\r\n");
}

TEST_F(OrbentTest, ArchiveAndLooseScreens) {
    // The archive's name differs in case from the setting, one entry lies in a folder and the
    // other is in small letters. All of these must still be found.
    MakeZip(work.screens() / "holiscrn.zip",
            {{"HOLIDAYS/XMAS.BBS", "zip xmas\r\n"}, {"santa.scr", "zip santa\r\n"}});
    work.Screen("XMAS.BBS", "loose xmas\r\n");  // the archive's copy is used; this one stays
    work.Screen("LOOSE.BBS", "only loose\r\n");
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.settings.graphic_support = 0;
    work.bbs_type = 1;
    // The small letters match HOLIDAYS/XMAS.BBS in the archive: neither the folder nor the case
    // counts. The archive is searched before screens/, so the loose XMAS.BBS is not used.
    work.targets[0] = MakeTarget("A", 1, 0, 1, 0, {"xmas.bbs"});
    work.targets[1] = MakeTarget("B", 1, 0, 1, 0, {"SANTA.SCR"});
    work.targets[2] = MakeTarget("C", 1, 0, 1, 0, {"LOOSE.BBS"});
    // Found in neither place, so D keeps its file and the status becomes 3 while the three others
    // are written.
    work.targets[3] = MakeTarget("D", 1, 0, 1, 0, {"NOWHERE.BBS"});
    work.Display("D.BBS", "old");
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 3) << run.output;  // D kept its old screen
    EXPECT_EQ(Shown("A.BBS"), "zip xmas\r\n");
    EXPECT_EQ(Shown("B.SCR"), "zip santa\r\n");
    EXPECT_EQ(Shown("C.BBS"), "only loose\r\n");
    // The stem comes from the target and the extension from the screen's type, in capitals where
    // no older file sets another spelling.
    EXPECT_EQ(work.DisplayNames(), (Lines{"A.BBS", "B.SCR", "C.BBS", "D.BBS"}));
    EXPECT_EQ(Shown("D.BBS"), "old");
    EXPECT_EQ(work.ScreenNames(), (Lines{"LOOSE.BBS", "XMAS.BBS", "holiscrn.zip"}));
    EXPECT_EQ(ReadText(work.screens() / "XMAS.BBS"), "loose xmas\r\n");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Copied screens/LOOSE.BBS to display/C.BBS"),
              lines.end());
    // The message gives the archive as the setting spells it, not as the file is named on disk.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "NOWHERE.BBS is not in HOLISCRN.ZIP or screens/; D keeps its current screen."),
              lines.end());
}

// The fourteen movable feasts in column order, each with a loose screen named after it: the nights
// of 2026 they fall on, as the program dates them on its own clock.
TEST_F(OrbentTest, MovableFeastsOnTheirNightsOf2026) {
    // The order decides the date: the record's place among the table-dated ones picks the column,
    // not its name. Sorting this list would move the feasts to wrong nights.
    std::vector<HolidayRecord> feasts;
    for (const orb::testing::MovableFeast& f : orb::testing::kMovableFeasts) {
        feasts.push_back(MakeHoliday(f.name, f.title, kInternal));
        // The second line is the feast's name, since the first is replaced by the clear-screen
        // codes. The display file thus tells which feast was shown.
        work.Screen(f.title, std::string("first\r\n") + f.name + "\r\n");
    }
    work.Screen("PLAIN.BBS", "first\r\nplain\r\n");
    work.holidays = Database(feasts);
    work.settings.graphic_support = 0;
    work.targets[0] = MakeTarget("LOGON", 1, 1, 1, 0, {"PLAIN.BBS"});
    // A second flagged target, because 2 April 2026 has two feasts. On nights with one feast it
    // falls back to its rotation and shows "plain".
    work.targets[1] = MakeTarget("WELCOME", 1, 1, 1, 0, {"PLAIN.BBS"});
    work.WriteDataFiles();
    struct Night {
        const char* when;
        std::string logon, welcome;
    };
    for (const Night& n : {Night{"2026-04-05 03:00:00", "Easter", "plain"},
                           Night{"2026-04-02 03:00:00", "Maundy Thursday", "Passover"},
                           Night{"2026-12-05 03:00:00", "Hanukkah", "plain"}}) {
        OrbentOptions options;
        options.when = n.when;
        OrbentRun run = Run(options);
        // Each night runs on the SWAP.DAT the one before left behind. With a single screen the
        // rotation comes round to PLAIN.BBS again.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(Shown("LOGON.BBS"), "@CLS@@0F@\r\n" + n.logon + "\r\n") << n.when;
        EXPECT_EQ(Shown("WELCOME.BBS"), "@CLS@@0F@\r\n" + n.welcome + "\r\n") << n.when;
    }
}

TEST_F(OrbentTest, NamesWithCodePage437LettersFindTheirFilesAsText) {
    // The data files hold "FêTE", "CAFÉ" and "PéPé" in code page 437; the files are named in UTF-8,
    // and the archive holds one entry flagged UTF-8 and one in code page 437.
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"f\xc3\xaate.scr", "zip f\xc3\xaate\r\n"},
                                              {"caf\x82.bbs", "zip caf\x82\r\n"}});
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.settings.graphic_support = 0;
    work.bbs_type = 1;
    work.Screen("f\xc3\xaate.bbs", "loose f\xc3\xaate\r\n");
    work.targets[0] = MakeTarget("A", 1, 0, 1, 0, {"F\x88TE.BBS"});
    work.targets[1] = MakeTarget("B", 1, 0, 1, 0, {"F\x88TE.SCR"});
    work.targets[2] = MakeTarget("C", 1, 0, 1, 0, {"CAF\x90.BBS"});
    work.targets[3] = MakeTarget("P\x82P\x82", 1, 0, 1, 0, {"F\x88TE.BBS"});
    work.Display("p\xc3\xa9p\xc3\xa9.bbs", "old");
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Shown("A.BBS"), "loose f\xc3\xaate\r\n");
    EXPECT_EQ(Shown("B.SCR"), "zip f\xc3\xaate\r\n");
    EXPECT_EQ(Shown("C.BBS"), "zip caf\x82\r\n");
    EXPECT_EQ(Shown("p\xc3\xa9p\xc3\xa9.bbs"), "loose f\xc3\xaate\r\n");  // keeps the name it had
    // Each text screen's other text version beside it, where there is one.
    EXPECT_EQ(Shown("A.SCR"), "zip f\xc3\xaate\r\n");
    EXPECT_EQ(Shown("B.BBS"), "loose f\xc3\xaate\r\n");
    EXPECT_EQ(work.DisplayNames(), (Lines{"A.BBS", "A.SCR", "B.BBS", "B.SCR", "C.BBS",
                                          "p\xc3\xa9p\xc3\xa9.bbs", "p\xc3\xa9p\xc3\xa9.scr"}));
}

TEST_F(OrbentTest, GraphicCompanions) {
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"XMAS.BBS", "x"},
                                              {"XMAS.rip", "xr"},
                                              {"EGG.SCR", "e"},
                                              {"EGG.RIP", "er"},
                                              {"BUNNY.RIP", "br"},
                                              {"LONE.BBS", "l"}});
    work.settings.archive_file = "HOLISCRN.ZIP";
    // Small letters in the setting, and one archive entry ends in .rip: the companion's extension
    // is matched without regard to case.
    work.settings.graphic_screen = "rip";
    work.bbs_type = 1;
    work.targets[0] = MakeTarget("ASCII", 1, 0, 1, 0, {"XMAS.BBS"});
    work.targets[1] = MakeTarget("ANSI", 1, 0, 1, 0, {"EGG.SCR"});
    // The screen is itself of the graphic type, so it is shown as the screen and needs no
    // companion.
    work.targets[2] = MakeTarget("GRAPHIC", 1, 0, 1, 0, {"BUNNY.RIP"});
    // LONE.BBS has no companion in the archive. That alone leaves the status at 0.
    work.targets[3] = MakeTarget("LONE", 1, 0, 1, 0, {"LONE.BBS"});
    for (int support : {1, 0}) {
        // The second round must start with an empty directory, or companions from the first could
        // be mistaken for its own.
        for (const std::string& name : work.DisplayNames()) std::filesystem::remove(work.display() / name);
        work.settings.graphic_support = static_cast<std::int16_t>(support);
        work.WriteDataFiles();
        ASSERT_EQ(Run().status, 0);
        if (support == 1) {
            EXPECT_EQ(work.DisplayNames(),
                      (Lines{"ANSI.RIP", "ANSI.SCR", "ASCII.BBS", "ASCII.RIP", "GRAPHIC.RIP", "LONE.BBS"}));
            EXPECT_EQ(Shown("ASCII.RIP"), "xr");
            EXPECT_EQ(Shown("GRAPHIC.RIP"), "br");
        } else {
            // GRAPHIC.RIP is still written with support off: the setting governs companions, not a
            // screen the rotation itself names.
            EXPECT_EQ(work.DisplayNames(), (Lines{"ANSI.SCR", "ASCII.BBS", "GRAPHIC.RIP", "LONE.BBS"}));
        }
    }
}

TEST_F(OrbentTest, RefusedNames) {
    std::filesystem::create_directory(work.path() / "p");
    WriteText(work.path() / "p" / "SEC.BBS", "keep out");
    work.Display("LOGON.BBS", "old logon");
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"../p/SEC.BBS"});
    work.targets[1] = MakeTarget("..", 1, 0, 1, 0, {"A.BBS"});
    work.targets[2] = MakeTarget("../x", 1, 0, 1, 0, {"A.BBS"});
    work.holidays = Database({MakeHoliday("Evil", "..\\..\\X.BBS", kConstant, 12, 25)});
    work.targets[3] = MakeTarget("MENU", 1, 1, 1, 0, {});
    work.WriteDataFiles();

    OrbentRun run = Run();

    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(RunLines(),
              (Lines{"!LOGON!", "Screen title ../p/SEC.BBS is not a plain file name; LOGON keeps its current screen.",
                     "!..!", "Target name .. is not a plain file name; target skipped.", "!../x!",
                     "Target name ../x is not a plain file name; target skipped.", "!MENU!",
                     "Screen title ..\\..\\X.BBS is not a plain file name; MENU keeps its current screen.",
                     "No target swapped, 4 kept their screens; exit status 3."}));
    EXPECT_EQ(Shown("LOGON.BBS"), "old logon");
    EXPECT_EQ(ReadText(work.path() / "p" / "SEC.BBS"), "keep out");
}

TEST_F(OrbentTest, PathsBlankDosStyleAndFullLength) {
    // A 30-character Source Path without its separator, a DOS-style Target Path, a blank one.
    const std::string long_dir(30, 's');
    std::filesystem::create_directory(work.path() / long_dir);
    WriteText(work.path() / long_dir / "ROT.BBS", "from the long path\r\n");
    work.settings.source_path = long_dir;
    // A path of nothing but spaces stands for the working directory, where the screen is read back
    // below.
    work.settings.target_path = "  ";
    // Package 1 copies the screen unchanged, so its one line can be compared as it is.
    work.bbs_type = 1;
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"ROT.BBS"});
    work.WriteDataFiles();
    ASSERT_EQ(Run().status, 0) << lines.size();
    EXPECT_EQ(ReadText(work.path() / "LOGON.BBS"), "from the long path\r\n");

    // The backslash has to be turned into a slash; taken literally it would name a directory that
    // does not exist.
    work.settings.target_path = ".\\display";
    work.WriteDataFiles();
    ASSERT_EQ(Run().status, 0);
    EXPECT_EQ(Shown("LOGON.BBS"), "from the long path\r\n");
}

TEST_F(OrbentTest, OnATerminalTheBannerIsInColour) {
    work.WriteDataFiles();  // no active target
    OrbentOptions options;
    // Gives the program a terminal to write to, which brings out the colours and the frame that
    // the other tests do not see.
    options.terminal = true;
    OrbentRun run = Run(options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\x1b[2J"), std::string::npos);  // the screen is cleared
    EXPECT_NE(run.output.find("\x1b[0;94;46m\u250C\u2500\u2500"),
              std::string::npos);                                                 // light blue frame on cyan
    EXPECT_NE(run.output.find("\x1b[0;97;46m  Orbent v4.0"), std::string::npos);  // bright white title
    // Moves the cursor to row 6, column 2, so the text continues at a fixed place on the cleared
    // screen.
    EXPECT_NE(run.output.find("\x1b[6;2H"), std::string::npos);
    EXPECT_NE(run.output.find("Nada damn thing."), std::string::npos);
    EXPECT_LE(std::count(run.output.begin(), run.output.end(), '\a'), 1);
    // The reset must be the very last output, four bytes long. Anything coloured after it would
    // leave the user's shell in those colours.
    EXPECT_EQ(run.output.substr(run.output.size() - 4), "\x1b[0m");  // the terminal's colours back
}

TEST_F(OrbentTest, FailureOnATerminalClearsInTheColoursOfTheMoment) {
    work.WriteDataFiles();
    // Removed after writing, so the settings file is the only one missing and the failure comes
    // early in the run.
    std::filesystem::remove(work.path() / kSettingsFile);
    OrbentOptions options;
    options.terminal = true;
    OrbentRun run = Run(options);
    EXPECT_EQ(run.status, 1);
    // ORBENT.INI is read before the colours go back to grey: white on cyan.
    EXPECT_NE(run.output.find("\x1b[0;97;46m\x1b[2J\x1b[H\x1b[0;97;46m You are missing ORBENT.INI from the "),
              std::string::npos)
        << run.output;
}

TEST_F(OrbentTest, Arguments) {
    OrbentOptions options;
    options.args = {"--version"};
    OrbentRun run = Run(options);
    EXPECT_EQ(run.status, 0);
    // The whole output is compared: no date line and no banner come before the version.
    EXPECT_EQ(run.output, "orbent 4.0\n");
    options.args = {"--help"};
    EXPECT_EQ(Run(options).status, 0);
    EXPECT_NE(lines.front().find("usage: orbent"), std::string::npos);
    // A word that is no option ends with status 2 and the usage text, apart from status 1 for a
    // run that failed.
    options.args = {"tonight"};
    run = Run(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage: orbent"), std::string::npos);
    // This test never calls WriteDataFiles, so a SWAP.DAT found here could only have been made by
    // the program.
    EXPECT_FALSE(std::filesystem::exists(work.path() / kTargetsFile));  // nothing was run
}

}  // namespace
}  // namespace orb::swapper
