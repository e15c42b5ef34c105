// The real program when it cannot write: a file-size limit, a read-only working or Target
// directory, a full disk, a Target Path that is a file, a user without the right to write. Each
// time it reports the failure with its number and the reason, exits 1, leaves every display file
// it had not yet replaced intact and no temporary file behind. What it can see while planning
// (a directory it may not write in, a full disk) stops it before anything changes; a write that
// still fails midway leaves SWAP.DAT recording the steps of the targets already swapped, and the
// last lines name the targets that changed and those that kept their screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "common/data_files.h"
#include "common/directory_access.h"
#include "common/run_lock.h"
#include "swapper/run/originals.h"
#include "tests/support/figures.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadText;
using testing::MakeTarget;
using testing::OrbentOptions;
using testing::OrbentRun;
using testing::RunOrbent;
using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

Files FilesIn(const fs::path& dir) {
    Files files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadText(e.path());
    return files;
}

Lines LastLines(const std::string& output, std::size_t count) {
    Lines lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
}

// No hidden file at all anywhere in the tree, marked temporary or not.
std::vector<std::string> Temporaries(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string()[0] == '.') found.push_back(e.path().string());
    return found;
}

// One figures file per test (ctest runs each test in a process of its own): what it tried.
void Note(const std::string& result, int cases, const std::string& detail = "") {
    orb::testing::Figures figures(std::string("write-errors-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    figures.Set("result", result);
    figures.Set("cases", cases);
    if (!detail.empty()) figures.Set("detail", detail);
    figures.Set("summary", result + (detail.empty() ? "" : ": " + detail));
    figures.Write();
}

class WriteErrorsTest : public ::testing::Test {
  protected:
    WriteErrorsTest() {
        // LOGON gets a small screen, MENU one of 1500 bytes, NEWS a small one, in that order.
        work.bbs_type = 2;
        work.settings.graphic_support = 0;
        work.Screen("SMALL.BBS", "first\r\nsmall logon\r\n");
        work.Screen("BIG.SCR", "first\r\n" + std::string(1500, 'm') + "\r\n");
        work.Screen("SMALL2.BBS", "first\r\nsmall news\r\n");
        work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"SMALL.BBS"});
        work.targets[1] = MakeTarget("MENU", 1, 0, 1, 0, {"BIG.SCR"});
        work.targets[2] = MakeTarget("NEWS", 1, 0, 1, 0, {"SMALL2.BBS"});
        work.Display("LOGON.BBS", "old logon\r\n");
        work.Display("MENU.SCR", "old menu\r\n");
        work.Display("NEWS.BBS", "old news\r\n");
        work.WriteDataFiles();
    }

    // SWAP.DAT as it is after a run that recorded the steps of the first `steps` targets.
    std::string SwapFileAfter(std::size_t steps) const {
        Targets targets = work.targets;
        for (std::size_t t = 0; t < steps; ++t) targets[t].last_copied = 1;
        const std::vector<std::uint8_t> bytes = EncodeTargets(targets);
        return std::string(bytes.begin(), bytes.end());
    }

    // Checks the ending of a run: the last lines `tail` (the failure's, then which targets changed
    // and which did not), exit 1, the data files untouched but for SWAP.DAT recording `steps`
    // targets' steps (and the lock file, made once), the display files other than `replaced` as
    // they were, no temporary file.
    void ExpectEnding(const OrbentRun& run, const Files& data_before, const Files& display_before,
                      const Files& display_after, const Lines& tail, const std::set<std::string>& replaced,
                      std::size_t steps, const std::string& what) {
        EXPECT_EQ(run.status, 1) << what << "\n" << run.output;
        // The log's last line says how the run ended.
        const Lines last = LastLines(run.output, tail.size() + 1);
        EXPECT_EQ(Lines(last.begin(), last.end() - 1), tail) << what << "\n" << run.output;
        EXPECT_TRUE(last.back().ends_with("; exit status 1.")) << what << "\n" << run.output;
        Files data = FilesIn(work.path());
        Files expected = data_before;
        // The lock file, made once, and the note of what the run wrote, which it keeps as it goes.
        for (const char* kept : {kRunLockFile, kWrittenFile}) {
            data.erase(kept);
            expected.erase(kept);
        }
        expected[kTargetsFile] = SwapFileAfter(steps);
        EXPECT_EQ(data, expected) << what;
        for (const auto& [name, content] : display_before) {
            if (replaced.count(name)) {
                EXPECT_NE(display_after.at(name), content) << what << ": " << name << " was to be replaced";
            } else {
                EXPECT_EQ(display_after.at(name), content)
                    << what << ": " << name << " was not to be touched";
            }
        }
        EXPECT_EQ(display_after.size(), display_before.size()) << what;
        EXPECT_EQ(Temporaries(work.path()), std::vector<std::string>{}) << what;
        ++cases;
    }

    void Expect(const OrbentOptions& options, const Lines& tail, const std::set<std::string>& replaced,
                const std::string& what, std::size_t steps = 0) {
        const Files data = FilesIn(work.path()), display = FilesIn(work.display());
        OrbentRun run = RunOrbent(work.path(), options);
        ExpectEnding(run, data, display, FilesIn(work.display()), tail, replaced, steps, what);
    }
    int cases = 0;

    testing::WorkDir work;
};

TEST_F(WriteErrorsTest, FileSizeLimits) {
    struct Case {
        long limit;
        std::size_t menu;  // bytes of MENU's new screen
        Lines tail;
        std::set<std::string> replaced;
        std::size_t steps;  // targets whose step SWAP.DAT records
    } table[] = {
        // No copy of the board's own display files can be kept: none is replaced, and SWAP.DAT
        // cannot be written either.
        {0,
         1500,
         {"Error  61 ", "SWAP.DAT: File too large", "Kept their screens: LOGON, MENU, NEWS."},
         {},
         0},
        // MENU's screen does not fit, and SWAP.DAT's 2680 bytes cannot record LOGON's step either.
        {1000,
         1500,
         {"Error  61 ", "display/MENU.SCR: File too large",
          "Swapped before the failure, but SWAP.DAT could not record it: LOGON.", "SWAP.DAT: File too large",
          "Kept their screens: MENU, NEWS."},
         {"LOGON.BBS"},
         0},
        // MENU's screen does not fit, SWAP.DAT does: LOGON's step is kept.
        {2700,
         3000,
         {"Error  61 ", "display/MENU.SCR: File too large",
          "Swapped before the failure, and recorded in SWAP.DAT: LOGON.", "Kept their screens: MENU, NEWS."},
         {"LOGON.BBS"},
         1},
        // Every display file fits, SWAP.DAT's 2680 bytes do not.
        {2600,
         1500,
         {"Error  61 ", "SWAP.DAT: File too large",
          "Swapped before the failure, but SWAP.DAT could not record it: LOGON, MENU, NEWS."},
         {"LOGON.BBS", "MENU.SCR", "NEWS.BBS"},
         0},
    };
    for (const Case& c : table) {
        work.WriteDataFiles();
        work.Screen("BIG.SCR", "first\r\n" + std::string(c.menu, 'm') + "\r\n");
        for (const char* name : {"LOGON.BBS", "MENU.SCR", "NEWS.BBS"})
            work.Display(name, std::string("old ") + name + "\r\n");
        OrbentOptions options;
        options.file_size_limit = c.limit;
        Expect(options, c.tail, c.replaced, "limit " + std::to_string(c.limit), c.steps);
    }
    Note("passed", cases, "RLIMIT_FSIZE 0, 1000, 2700 and 2600 bytes");
}

// MENU's graphic companion goes in, its text screen does not fit: MENU is named as changed in
// part, and its step is not recorded (the next night tries the same screen again).
TEST_F(WriteErrorsTest, ACompanionInPlaceAndItsScreenNot) {
    work.settings.graphic_support = 1;
    work.Screen("BIG.SCR", "first\r\n" + std::string(3000, 'm') + "\r\n");
    work.Screen("BIG.RIP", "!|small rip");
    work.WriteDataFiles();
    const Files display = FilesIn(work.display());
    OrbentOptions options;
    options.file_size_limit = 2700;  // SWAP.DAT's 2680 bytes fit, MENU.SCR does not
    const OrbentRun run = RunOrbent(work.path(), options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        LastLines(run.output, 6),
        (Lines{"Error  61 ", "display/MENU.SCR: File too large",
               "Swapped before the failure, and recorded in SWAP.DAT: LOGON.",
               "Changed in part: MENU (1 of its 2 new display files went in).", "Kept their screens: NEWS.",
               "1 target swapped before the failure; exit status 1."}))
        << run.output;
    EXPECT_EQ(ReadText(work.path() / kTargetsFile), SwapFileAfter(1));
    Files now = FilesIn(work.display());
    EXPECT_EQ(now["MENU.RIP"], "!|small rip");
    EXPECT_EQ(now["MENU.SCR"], display.at("MENU.SCR"));
    EXPECT_EQ(now["NEWS.BBS"], display.at("NEWS.BBS"));
    EXPECT_NE(now["LOGON.BBS"], display.at("LOGON.BBS"));
    EXPECT_EQ(Temporaries(work.path()), std::vector<std::string>{});
    Note("passed", 1, "RLIMIT_FSIZE 2700 bytes, graphic companion first");
}

// A read-only bind mount over the Target directory, then over the working directory: found while
// planning, so nothing changes. Without a lock file, the run cannot make one and says the same.
TEST_F(WriteErrorsTest, ReadOnlyTargetOrWorkingDirectory) {
    OrbentOptions options;
    options.read_only_dir = work.display();
    OrbentOptions probe = options;
    probe.args = {"--version"};
    OrbentRun tried = RunOrbent(work.path(), probe);
    if (tried.status == testing::kCannotMount) {
        Note("skipped", 0, "no read-only bind mount here: " + tried.output);
        GTEST_SKIP() << "no read-only bind mount here: " << tried.output;
    }
    const std::string read_only =
        ": on a read-only mount. Mount it read-write, or choose a directory that is.";
    Expect(options, {"Error  70 ", "display" + read_only}, {}, "read-only Target directory");
    ASSERT_TRUE(fs::exists(work.path() / kRunLockFile));
    options.read_only_dir = work.path();
    Expect(options, {"Error  70 ", work.path().string() + read_only}, {}, "read-only working directory");
    // The dry run plans as the run does: it says the same, and changes nothing either.
    OrbentOptions dry = options;
    dry.args = {"--dry-run"};
    const OrbentRun shown = RunOrbent(work.path(), dry);
    EXPECT_NE(
        shown.output.find("The run of this night fails:\nError  70 \n" + work.path().string() + read_only),
        std::string::npos)
        << shown.output;
    fs::remove(work.path() / kRunLockFile);
    Expect(options, {"Error  70 ", work.path().string() + read_only}, {}, "read-only, no lock file");
    EXPECT_FALSE(fs::exists(work.path() / kRunLockFile));
    // With no target on, a run writes nothing: then a working directory it cannot write is fine.
    for (TargetRecord& t : work.targets) t.on_off = 0;
    work.WriteDataFiles();
    const OrbentRun idle = RunOrbent(work.path(), options);
    EXPECT_EQ(idle.status, 0) << idle.output;
    EXPECT_EQ(LastLines(idle.output, 2), (Lines{"Nada damn thing.", "Nothing to do; exit status 0."})) << idle.output;
    Note("passed", cases, "read-only bind mounts in a mount namespace");
}

TEST_F(WriteErrorsTest, TargetPathIsAFile) {
    orb::testing::WriteText(work.path() / "display.txt", "a file, not a directory");
    work.settings.target_path = "display.txt";
    work.WriteDataFiles();
    Expect({}, {"Error  76 ", "display.txt: is not a directory"}, {}, "Target Path a file");
    Note("passed", cases);
}

// Root writes anywhere, whatever the modes say: these run as nobody, as the packaged unit's
// User= runs over a working directory root made.
TEST_F(WriteErrorsTest, UserWithoutTheRightToWrite) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        Note("skipped", 0, "needs root and a user nobody");
        GTEST_SKIP() << "needs root and a user nobody";
    }
    constexpr fs::perms kOpenToAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;
    for (fs::path p = work.path(); p != p.root_path(); p = p.parent_path()) {
        if (p == fs::temp_directory_path()) break;
        fs::permissions(p, kOpenToAll & ~fs::perms::owner_all, fs::perm_options::add);
    }
    // The build tree may lie under a folder nobody cannot enter (a 0700 home): nobody runs a copy.
    orb::testing::TempDir bin;
    fs::permissions(bin.path(), kOpenToAll);
    OrbentOptions options;
    options.binary = bin / "orbent";
    fs::copy_file(ORBENT_BINARY, options.binary);
    fs::permissions(options.binary, kOpenToAll);
    options.uid = static_cast<int>(nobody->pw_uid);
    options.gid = static_cast<int>(nobody->pw_gid);
    const fs::path unreachable =
        testing::FirstUnreachable(options.uid, options.gid, {options.binary, work.path()});
    if (!unreachable.empty()) {
        const std::string reason = "nobody cannot reach " + unreachable.string() + " (set TMPDIR elsewhere)";
        Note("skipped", 0, reason);
        GTEST_SKIP() << reason;
    }
    const std::string not_writable = ": not writable by user " + UserName(nobody->pw_uid) +
                                     ". It belongs to root: make " + UserName(nobody->pw_uid) +
                                     " its owner (chown), or run as root (User= in the systemd unit).";

    // The working directory open to all, the display folder not: found before anything changes.
    fs::permissions(work.path(), fs::perms::others_write, fs::perm_options::add);
    Expect(options, {"Error  70 ", "display" + not_writable}, {}, "Target directory not writable");
    ASSERT_TRUE(fs::exists(work.path() / kRunLockFile));

    // The display folder open to all, the working directory not: SWAP.DAT could not be replaced,
    // so nothing is swapped either; with no lock file, the run cannot make one and says the same.
    fs::permissions(work.display(), fs::perms::all, fs::perm_options::add);
    fs::permissions(work.path(), fs::perms::others_write, fs::perm_options::remove);
    Expect(options, {"Error  70 ", work.path().string() + not_writable}, {},
           "working directory not writable");
    fs::remove(work.path() / kRunLockFile);
    Expect(options, {"Error  70 ", work.path().string() + not_writable}, {},
           "no lock file and no right to make one");
    Note("passed", cases, "as nobody: Target directory, then working directory not writable");
}

// The display folder on a small file system of its own (64 KiB tmpfs in a mount namespace),
// filled up but for `free_pages` pages of 4 KiB before the run: the run's output and what the
// folder held after it.
struct SmallDiskRun {
    bool mounted = false;
    std::string skipped;  // why not
    OrbentRun run;
    Files seen;
};
SmallDiskRun RunOnSmallDisk(const testing::WorkDir& work, const Files& display, long free_pages) {
    SmallDiskRun result;
    pid_t helper = ::fork();
    if (helper < 0) return result;
    if (helper == 0) {
        const fs::path target = work.display();
        auto refuse = [&](const char* what) {
            std::ofstream(work.path() / "skipped") << what << ": " << std::strerror(errno);
            ::_exit(testing::kCannotMount);
        };
        if (::unshare(CLONE_NEWNS) != 0) refuse("unshare(CLONE_NEWNS)");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            refuse("mount --make-rprivate /");
        if (::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=64k") != 0) refuse("mount -t tmpfs");
        try {
            for (const auto& [name, content] : display) orb::testing::WriteText(target / name, content);
            {
                const int fd = ::open((target / "FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const std::string block(4096, 'f');
                off_t size = 0;
                for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
                const off_t pages = (size + 4095) / 4096;
                if (::ftruncate(fd, std::max<off_t>(0, pages - free_pages) * 4096) != 0) ::_exit(3);
                ::close(fd);
            }
            OrbentRun run = RunOrbent(work.path());
            std::ofstream(work.path() / "output") << run.status << "\n" << run.output;
            fs::create_directory(work.path() / "seen");
            for (const auto& e : fs::directory_iterator(target))
                if (e.path().filename() != "FILLER")
                    fs::copy_file(e.path(), work.path() / "seen" / e.path().filename());
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == testing::kCannotMount) {
        result.skipped = "no small file system can be mounted here: " + ReadText(work.path() / "skipped");
        fs::remove(work.path() / "skipped");
        return result;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    result.mounted = true;
    const std::string output = ReadText(work.path() / "output");
    fs::remove(work.path() / "output");
    const std::size_t line_end = output.find('\n');
    result.run.status = std::stoi(output.substr(0, line_end));
    result.run.output = output.substr(line_end + 1);
    result.seen = FilesIn(work.path() / "seen");
    fs::remove_all(work.path() / "seen");
    return result;
}

// A Target directory on a full file system: found while planning, before anything changes.
TEST_F(WriteErrorsTest, FullDisk) {
    const Files data = FilesIn(work.path()), display = FilesIn(work.display());
    SmallDiskRun small = RunOnSmallDisk(work, display, 0);
    if (!small.skipped.empty()) {
        Note("skipped", 0, small.skipped);
        GTEST_SKIP() << small.skipped;
    }
    ASSERT_TRUE(small.mounted);
    ExpectEnding(small.run, data, display, small.seen,
                 {"Error  61 ", "display: on a full file system. Make room on it."}, {}, 0, "full disk");
    Note("passed", cases, "64 KiB tmpfs filled up, in a mount namespace");
}

// The disk fills at the second target: the first keeps its new screen and SWAP.DAT (in the working
// directory, on a disk of its own) its step; the second and third keep their old screens. LOGON's
// new screen takes two pages where its old one took one, so MENU's two pages no longer fit.
TEST_F(WriteErrorsTest, DiskFullAtTheSecondTarget) {
    work.Screen("SMALL.BBS", "first\r\n" + std::string(5000, 'l') + "\r\n");
    work.Screen("BIG.SCR", "first\r\n" + std::string(5000, 'm') + "\r\n");
    const Files data = FilesIn(work.path()), display = FilesIn(work.display());
    SmallDiskRun small = RunOnSmallDisk(work, display, 2);
    if (!small.skipped.empty()) {
        Note("skipped", 0, small.skipped);
        GTEST_SKIP() << small.skipped;
    }
    ASSERT_TRUE(small.mounted);
    ExpectEnding(
        small.run, data, display, small.seen,
        {"Error  61 ", "display/MENU.SCR: No space left on device",
         "Swapped before the failure, and recorded in SWAP.DAT: LOGON.", "Kept their screens: MENU, NEWS."},
        {"LOGON.BBS"}, 1, "disk full at the second target");
    Note("passed", cases, "64 KiB tmpfs with two pages free, in a mount namespace");
}

}  // namespace
}  // namespace orb::swapper
