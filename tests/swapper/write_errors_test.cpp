// The real program when it cannot write: a file-size limit, a read-only Target directory, a full
// disk, a Target Path that is a file, a user without the right to write. Each time it reports the
// failure with its number and the system's reason, exits 1, leaves the data files as they were and
// every display file it had not yet replaced intact, and leaves no temporary file behind. A display
// file whose copy cannot be kept in originals/ is not replaced at all.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "common/data_files.h"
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

// The data files: the working directory's files but the record of what the run wrote.
Files DataFiles(const fs::path& dir) {
    Files files = FilesIn(dir);
    files.erase("WRITTEN.SUM");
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

// No ".NAME.XXXXXX" anywhere in the tree.
std::vector<std::string> Temporaries(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string name = e.path().filename().string();
        if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.')
            found.push_back(e.path().string());
    }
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

    // Runs, then checks the ending: the failure's two lines and the log's last, exit 1, data files
    // untouched, the display files other than `replaced` as they were, no temporary file.
    void Expect(const OrbentOptions& options, const Lines& failure, const std::set<std::string>& replaced,
                const std::string& what) {
        const Files data = DataFiles(work.path()), display = FilesIn(work.display());
        OrbentRun run = RunOrbent(work.path(), options);
        EXPECT_EQ(run.status, 1) << what << "\n" << run.output;
        EXPECT_EQ(LastLines(run.output, 3), failure) << what << "\n" << run.output;
        EXPECT_EQ(DataFiles(work.path()), data) << what;
        const Files now = FilesIn(work.display());
        for (const auto& [name, content] : display) {
            if (replaced.count(name)) {
                EXPECT_NE(now.at(name), content) << what << ": " << name << " was to be replaced";
            } else {
                EXPECT_EQ(now.at(name), content) << what << ": " << name << " was not to be touched";
            }
        }
        EXPECT_EQ(now.size(), display.size()) << what;
        EXPECT_EQ(Temporaries(work.path()), std::vector<std::string>{}) << what;
        ++cases;
    }
    int cases = 0;

    testing::WorkDir work;
};

TEST_F(WriteErrorsTest, FileSizeLimits) {
    struct Case {
        long limit;
        Lines failure;
        std::set<std::string> replaced;
    } table[] = {
        // No copy of a display file can be kept: none is replaced, and SWAP.DAT cannot be written.
        {0,
         {"Error  61 ", "SWAP.DAT: File too large", "No target swapped, 3 kept their screens before the failure; exit "
                                                    "status 1."},
         {}},
        {1000,
         {"Error  61 ", "display/MENU.SCR: File too large", "1 target swapped before the failure; exit status 1."},
         {"LOGON.BBS"}},
        // Every display file fits, SWAP.DAT's 2680 bytes do not.
        {2600,
         {"Error  61 ", "SWAP.DAT: File too large", "3 targets swapped before the failure; exit status 1."},
         {"LOGON.BBS", "MENU.SCR", "NEWS.BBS"}},
    };
    for (const Case& c : table) {
        for (const char* name : {"LOGON.BBS", "MENU.SCR", "NEWS.BBS"})
            work.Display(name, std::string("old ") + name + "\r\n");
        OrbentOptions options;
        options.file_size_limit = c.limit;
        Expect(options, c.failure, c.replaced, "limit " + std::to_string(c.limit));
    }
    Note("passed", cases, "RLIMIT_FSIZE 0, 1000 and 2600 bytes");
}

TEST_F(WriteErrorsTest, ReadOnlyTargetDirectory) {
    OrbentOptions options;
    options.read_only_dir = work.display();
    OrbentOptions probe = options;
    probe.args = {"--version"};
    OrbentRun tried = RunOrbent(work.path(), probe);
    if (tried.status == testing::kCannotMount) {
        Note("skipped", 0, "no read-only bind mount here: " + tried.output);
        GTEST_SKIP() << "no read-only bind mount here: " << tried.output;
    }
    Expect(options, {"Error  70 ", "display/LOGON.BBS: Read-only file system", "The run failed; exit status 1."}, {},
           "read-only bind mount");
    Note("passed", cases, "read-only bind mount in a mount namespace");
}

TEST_F(WriteErrorsTest, TargetPathIsAFile) {
    orb::testing::WriteText(work.path() / "display.txt", "a file, not a directory");
    work.settings.target_path = "display.txt";
    work.WriteDataFiles();
    Expect({}, {"Error  76 ", "display.txt: is not a directory", "The run failed; exit status 1."}, {},
           "Target Path a file");
    Note("passed", cases);
}

// Root writes anywhere, whatever the modes say: these run as nobody.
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

    // The working directory open to all (copies of the display files can be kept), the Target
    // directory not.
    fs::permissions(work.path(), fs::perms::all, fs::perm_options::add);
    Expect(options, {"Error  70 ", "display/LOGON.BBS: Permission denied", "The run failed; exit status 1."}, {},
           "Target directory not writable");

    // The display folder open to all, the working directory not: no copy can be kept in
    // originals/, so no display file is replaced, and SWAP.DAT cannot be written.
    fs::remove_all(work.path() / "originals");
    fs::permissions(work.path(), fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    fs::permissions(work.display(), fs::perms::all, fs::perm_options::add);
    Expect(options,
           {"Error  70 ", "SWAP.DAT: Permission denied", "No target swapped, 3 kept their screens before the failure; "
                                                         "exit status 1."},
           {}, "working directory not writable");
    Note("passed", cases, "as nobody: Target directory, then working directory not writable");
}

// A Target directory on a small file system that is full: old display files are replaced only by
// complete new ones, so the one the run was replacing when the disk filled stays.
TEST_F(WriteErrorsTest, FullDisk) {
    const Files data = FilesIn(work.path());
    const Files old = FilesIn(work.display());
    pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        // In a mount namespace of its own, so the small file system goes away with this process.
        const fs::path display = work.display();
        auto refuse = [&](const char* what) {
            std::ofstream(work.path() / "skipped") << what << ": " << std::strerror(errno);
            ::_exit(testing::kCannotMount);
        };
        if (::unshare(CLONE_NEWNS) != 0) refuse("unshare(CLONE_NEWNS)");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            refuse("mount --make-rprivate /");
        if (::mount("tmpfs", display.c_str(), "tmpfs", 0, "size=64k") != 0) refuse("mount -t tmpfs");
        try {
            for (const auto& [name, content] : old) orb::testing::WriteText(display / name, content);
            {
                std::ofstream filler(display / "FILLER", std::ios::binary);
                const std::string block(512, 'f');
                while (filler.write(block.data(), block.size())) filler.flush();
            }
            OrbentRun run = RunOrbent(work.path());
            std::ofstream(work.path() / "output") << run.status << "\n" << run.output;
            fs::create_directory(work.path() / "seen");
            for (const auto& e : fs::directory_iterator(display))
                fs::copy_file(e.path(), work.path() / "seen" / e.path().filename());
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == testing::kCannotMount) {
        Note("skipped", 0, "no small file system can be mounted here: " + ReadText(work.path() / "skipped"));
        GTEST_SKIP() << "no small file system can be mounted here: " << ReadText(work.path() / "skipped");
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string output = ReadText(work.path() / "output");
    fs::remove(work.path() / "output");
    EXPECT_EQ(output.substr(0, 2), "1\n") << output;
    EXPECT_EQ(LastLines(output, 3), (Lines{"Error  61 ", "display/LOGON.BBS: No space left on device",
                                           "The run failed; exit status 1."}))
        << output;
    Files seen = FilesIn(work.path() / "seen");
    fs::remove_all(work.path() / "seen");
    seen.erase("FILLER");
    EXPECT_EQ(seen, old);  // no temporary file either
    EXPECT_EQ(DataFiles(work.path()), data);
    Note("passed", 1, "64 KiB tmpfs filled up, in a mount namespace");
}

}  // namespace
}  // namespace orb::swapper
