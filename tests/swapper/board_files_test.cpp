// The real program on a board's own display files: a screen of none of the board's types leaves
// them alone, a run as root leaves them the board's, the first night keeps a copy of each in
// originals/, and the log says what went and how the night ended.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "common/data_files.h"
#include "common/sha256.h"
#include "common/utilities.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadText;
using orb::testing::WriteText;
using testing::MakeTarget;
using testing::OrbentOptions;
using testing::OrbentRun;
using testing::RunOrbent;
using Lines = std::vector<std::string>;

struct stat StatOf(const fs::path& file) {
    struct stat st {};
    ::lstat(file.c_str(), &st);
    return st;
}

// The files of `dir` with their contents, a link as "-> " and where it points.
std::map<std::string, std::string> Entries(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        entries[e.path().filename()] =
            e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : ReadText(e.path());
    return entries;
}

// The run's lines after its first line and the banner.
Lines RunLines(const OrbentRun& run) {
    Lines lines = testing::SplitLines(run.output);
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    return lines;
}

// Why a test that hands files to nobody cannot run here, or "" when it can.
std::string WhyNotAsRoot() {
    if (::geteuid() != 0) return "needs root, to give files to nobody and run as root";
    if (::getpwnam("nobody") == nullptr) return "needs a user nobody";
    return "";
}

// A board set up as a new user sets one up today: `orbent --init` from the kit, the display
// files logon.asc and logon.ans of the board there, the types set to the board's extensions, LOGON
// switched on. The kit's rotation starts with LOGON1.BBS, of none of those types: the board keeps
// both its files, and the night ends with exit status 3; the dry run says the same beforehand.
TEST(BoardFiles, ScreenOfNoneOfTheBoardsTypesLeavesItsFilesAlone) {
    orb::testing::TempDir scratch;
    const fs::path board = scratch / "orbent", display = scratch / "text";
    fs::create_directories(display);
    WriteText(display / "logon.asc", "the board's own logon\r\n");
    WriteText(display / "logon.ans", "\x1b[2Jthe board's own art\r\n");
    OrbentOptions init;
    init.args = {"--init", board.string(), "--display", display.string()};
    ASSERT_EQ(RunOrbent(scratch.path(), init).status, 0);
    Settings settings = ReadSettings(board / kSettingsFile);
    settings.ascii_screen = "asc";
    settings.ansi_screen = "ans";
    settings.graphic_screen = "rip";
    WriteSettings(settings, board / kSettingsFile);
    Targets targets = LoadTargets(board / kTargetsFile);
    targets[0].on_off = 1;
    SaveTargets(targets, board / kTargetsFile);
    const auto before = Entries(display);
    const std::string refused = "LOGON1.BBS is of none of the types ASC, ANS, RIP";

    OrbentOptions options;
    options.when = "2026-06-10 00:05:00";  // no holiday: the rotation's first slot
    options.args = {"--dry-run"};
    const OrbentRun dry = RunOrbent(board, options);
    EXPECT_EQ(dry.status, 3) << dry.output;
    EXPECT_NE(dry.output.find("  " + refused + ": it keeps its current screen\n"), std::string::npos)
        << dry.output;

    options.args = {};
    const OrbentRun run = RunOrbent(board, options);
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(RunLines(run), (Lines{"!LOGON!", refused + "; LOGON keeps its current screen.",
                                    "No target swapped, 1 kept its screen; exit status 3."}));
    EXPECT_EQ(Entries(display), before);
    EXPECT_FALSE(fs::exists(board / "originals"));
}

class BoardFilesTest : public ::testing::Test {
  protected:
    BoardFilesTest() {
        work.bbs_type = 1;  // the screens as they are
        work.settings.graphic_support = 0;
    }
    // Tonight's run, screen `title` for LOGON.
    OrbentRun Night(const std::string& title, const std::string& when = "2026-06-10 00:05:00") {
        work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {title});
        work.WriteDataFiles();
        OrbentOptions options;
        options.when = when;
        return RunOrbent(work.path(), options);
    }
    fs::path Display(const std::string& name) const { return work.display() / name; }
    fs::path Kept(const std::string& name) const { return work.path() / "originals" / name; }

    testing::WorkDir work;
};

// Run as root, a replaced display file stays its owner's with its mode, and the next night's file
// of another type, which stands in for it, is the owner's too.
TEST_F(BoardFilesTest, RunAsRootLeavesTheBoardsFilesTheBoards) {
    if (const std::string why = WhyNotAsRoot(); !why.empty()) GTEST_SKIP() << why;
    const passwd* nobody = ::getpwnam("nobody");
    work.Screen("ONE.BBS", "one\r\n");
    work.Screen("TWO.SCR", "two\r\n");
    work.Display("LOGON.BBS", "the board's logon\r\n");
    ASSERT_EQ(::chown(Display("LOGON.BBS").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(Display("LOGON.BBS").c_str(), 0600), 0);
    ::umask(022);

    ASSERT_EQ(Night("ONE.BBS").status, 0);
    struct stat st = StatOf(Display("LOGON.BBS"));
    EXPECT_EQ(ReadText(Display("LOGON.BBS")), "one\r\n");
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The board's own screen is kept with its owner and mode too.
    st = StatOf(Kept("LOGON.BBS"));
    EXPECT_EQ(ReadText(Kept("LOGON.BBS")), "the board's logon\r\n");
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    ASSERT_EQ(Night("TWO.SCR").status, 0);
    EXPECT_EQ(work.DisplayNames(), Lines{"LOGON.SCR"});
    st = StatOf(Display("LOGON.SCR"));
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // With no display file to stand in for, a new one is the Target directory's owner's and group's.
    fs::remove(Display("LOGON.SCR"));
    ASSERT_EQ(::chown(work.display().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(Night("ONE.BBS").status, 0);
    st = StatOf(Display("LOGON.BBS"));
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // the run's umask
}

// A display file that is a symbolic link lends the file it points to nothing: whoever may write
// the display directory could point it anywhere. The new file takes the link's own owner and group
// and the run's umask; the link is kept in originals/, pointing where it pointed.
TEST_F(BoardFilesTest, LinkAsDisplayFileDoesNotLendItsTargetsOwner) {
    const fs::path elsewhere = work.path() / "elsewhere.asc";
    WriteText(elsewhere, "someone's file\r\n");
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
    fs::create_symlink("../elsewhere.asc", Display("LOGON.BBS"));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(elsewhere.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::lchown(Display("LOGON.BBS").c_str(), 4343, 4343), 0);
    }
    work.Screen("ONE.BBS", "one\r\n");
    ::umask(022);

    const OrbentRun run = Night("ONE.BBS");
    ASSERT_EQ(run.status, 0) << run.output;
    const struct stat st = StatOf(Display("LOGON.BBS"));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4343u);
        EXPECT_EQ(st.st_gid, 4343u);
    }
    EXPECT_EQ(ReadText(elsewhere), "someone's file\r\n");
    ASSERT_TRUE(fs::is_symlink(Kept("LOGON.BBS")));
    EXPECT_EQ(fs::read_symlink(Kept("LOGON.BBS")), work.display() / "../elsewhere.asc");
}

// The first night keeps the board's own screen; the nights after keep nothing (the display file is
// what orbent wrote); once the sysop puts a new version there, it is kept beside the first, and a
// version kept already is not kept twice.
TEST_F(BoardFilesTest, OriginalsKeepEachVersionOfTheBoardsOwnScreensOnce) {
    work.Screen("ONE.BBS", "one\r\n");
    work.Screen("TWO.BBS", "two\r\n");
    work.Display("LOGON.BBS", "the sysop's logon\r\n");
    const std::string kept_first = "Kept a copy of display/LOGON.BBS in originals/LOGON.BBS";

    OrbentRun run = Night("ONE.BBS");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(RunLines(run), (Lines{"!LOGON!", kept_first, "Copied screens/ONE.BBS to display/LOGON.BBS",
                                    "1 target swapped; exit status 0."}));
    EXPECT_EQ(Entries(work.path() / "originals"),
              (std::map<std::string, std::string>{{"LOGON.BBS", "the sysop's logon\r\n"}}));
    // What the run wrote is noted as sha256sum prints it.
    EXPECT_EQ(ReadText(work.path() / "WRITTEN.SUM"),
              Sha256Hex(orb::testing::ReadBytes(Display("LOGON.BBS"))) + "  LOGON.BBS\n");

    for (const char* title : {"TWO.BBS", "ONE.BBS"}) {
        run = Night(title);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.output.find("Kept a copy"), std::string::npos) << run.output;
    }
    EXPECT_EQ(Entries(work.path() / "originals").size(), 1u);

    work.Display("LOGON.BBS", "the sysop's new logon\r\n");
    run = Night("TWO.BBS");
    EXPECT_NE(run.output.find("Kept a copy of display/LOGON.BBS in originals/LOGON.BBS.~2~\n"),
              std::string::npos)
        << run.output;
    work.Display("LOGON.BBS", "the sysop's logon\r\n");  // the first version back
    run = Night("ONE.BBS");
    EXPECT_EQ(run.output.find("Kept a copy"), std::string::npos) << run.output;
    EXPECT_EQ(Entries(work.path() / "originals"),
              (std::map<std::string, std::string>{{"LOGON.BBS", "the sysop's logon\r\n"},
                                                  {"LOGON.BBS.~2~", "the sysop's new logon\r\n"}}));
}

// No copy, no change: when originals/ cannot be made, the target keeps its screens and the line
// says why; the other targets and SWAP.DAT go on.
TEST_F(BoardFilesTest, TargetKeepsItsScreensWhenNoCopyCanBeKept) {
    WriteText(work.path() / "originals", "a file in the way");
    work.Screen("ONE.BBS", "one\r\n");
    work.Display("LOGON.BBS", "the sysop's logon\r\n");
    work.targets[1] = MakeTarget("NEWS", 1, 0, 1, 0, {"ONE.BBS"});  // no display file yet: nothing to keep

    const OrbentRun run = Night("ONE.BBS");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(
        RunLines(run),
        (Lines{
            "!LOGON!",
            "No copy can be kept in originals/ (originals: Not a directory); LOGON keeps its current screen.",
            "!NEWS!", "Copied screens/ONE.BBS to display/NEWS.BBS",
            "1 target swapped, 1 kept its screen; "
            "exit status 3."}));
    EXPECT_EQ(ReadText(Display("LOGON.BBS")), "the sysop's logon\r\n");
    EXPECT_EQ(LoadTargets(work.path() / kTargetsFile)[0].last_copied, 1);
}

// A log of a night: each removed display file named, and a last line with how the night ended.
TEST_F(BoardFilesTest, LogNamesRemovedFilesAndEndsWithTheExitStatus) {
    for (const char* name : {"A", "B", "C"}) {
        work.Display(std::string(name) + ".BBS", "old");
        work.Display(std::string(name) + ".RIP", "old rip");
    }
    work.Screen("NEW.SCR", "new\r\n");
    work.targets[1] = MakeTarget("A", 1, 0, 1, 0, {"NEW.SCR"});
    work.targets[2] = MakeTarget("B", 1, 0, 1, 0, {"NEW.SCR"});
    work.targets[3] = MakeTarget("C", 1, 0, 1, 0, {"NEW.SCR"});
    const OrbentRun run = Night("GONE.BBS");
    EXPECT_EQ(run.status, 3);
    const Lines lines = RunLines(run);
    Lines removed;
    for (const std::string& line : lines)
        if (line.starts_with("Removed ")) removed.push_back(line);
    EXPECT_EQ(removed, (Lines{"Removed display/A.BBS", "Removed display/A.RIP", "Removed display/B.BBS",
                              "Removed display/B.RIP", "Removed display/C.BBS", "Removed display/C.RIP"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "3 targets swapped, 1 kept its screen; exit status 3.");
    EXPECT_EQ(work.DisplayNames(), (Lines{"A.SCR", "B.SCR", "C.SCR"}));
}

}  // namespace
}  // namespace orb::swapper
