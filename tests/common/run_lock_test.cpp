#include "common/run_lock.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "common/directory_access.h"
#include "common/failure.h"
#include "tests/support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kSkip = 125;

// Runs `work` in a child process (another user, a mount namespace of its own) and returns what it
// wrote to the pipe; the child ends with kSkip, the reason written, when it cannot set itself up.
struct ChildResult {
    int status = -1;
    std::string text;
};
ChildResult InChild(const std::function<std::string()>& work) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        int status = 0;
        std::string text;
        try {
            text = work();
        } catch (const Failure& f) {
            text = f.ErrorLine() + "|" + f.DetailLine();
        } catch (const std::exception& e) {
            text = std::string("skip: ") + e.what();
            status = kSkip;
        }
        if (::write(pipe_fds[1], text.data(), text.size()) < 0) status = 3;
        ::_exit(status);
    }
    ::close(pipe_fds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Describe(const std::optional<Failure>& f) {
    return f ? f->ErrorLine() + "|" + f->DetailLine() : "none";
}

TEST(RunLock, ASecondTakerWaitsItsTimeThenGoesWithoutAndTheFileStays) {
    testing::TempDir dir;
    const mode_t umask_was = ::umask(077);
    std::optional<RunLock> first = RunLock::Take(dir.path(), 0ms);
    ::umask(umask_was);
    ASSERT_TRUE(first);
    struct stat st {};
    ASSERT_EQ(::stat((dir / kRunLockFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // another user's run must be able to open it

    // flock locks belong to the open file, so a second open in the same process is shut out too.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunLock::Take(dir.path(), 300ms));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 2s);

    std::optional<RunLock> moved = std::move(first);
    first.reset();  // a moved-from lock lets nothing go
    EXPECT_FALSE(RunLock::Take(dir.path(), 0ms));
    moved.reset();
    EXPECT_TRUE(RunLock::Take(dir.path(), 0ms));
    EXPECT_TRUE(fs::exists(dir / kRunLockFile));
}

TEST(RunLock, TheLockFileOfADirectoryThatIsNotThereNamesTheFile) {
    testing::TempDir dir;
    try {
        RunLock::Take(dir / "gone", 0ms);
        ADD_FAILURE() << "took a lock in a missing directory";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), failure::kFileNotFound);
        EXPECT_EQ(f.file(), (dir / "gone" / kRunLockFile).string());
    }
}

// Root may write anywhere the modes forbid: the user's case runs as nobody.
TEST(CannotMakeFilesIn, ADirectoryOfAnotherUserOrOnAReadOnlyMountAndWhatToDo) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root and a user nobody";
    testing::TempDir dir;
    for (fs::path p = dir.path(); p != p.root_path() && p != fs::temp_directory_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    fs::create_directory(dir / "work");
    fs::permissions(dir / "work", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const fs::path work = dir / "work";

    EXPECT_EQ(Describe(CannotMakeFilesIn(work, "work")), "none");
    ChildResult as_nobody = InChild([&] {
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) throw std::runtime_error("cannot become nobody");
        // The same message for the check and for the lock file the run cannot make.
        std::string checked = Describe(CannotMakeFilesIn(work, "work"));
        try {
            RunLock::Take(work, 0ms);
            return checked + "\nlocked";
        } catch (const Failure& f) {
            return checked + "\n" + f.ErrorLine() + "|" + f.DetailLine();
        }
    });
    ASSERT_NE(as_nobody.status, kSkip) << as_nobody.text;
    const std::string reason = "not writable by user " + UserName(uid) + ". It belongs to root: make " +
                               UserName(uid) +
                               " its owner (chown), or run as root (User= in the systemd unit).";
    EXPECT_EQ(as_nobody.text, "Error  70 |work: " + reason + "\nError  70 |" + work.string() + ": " + reason);
    EXPECT_FALSE(fs::exists(work / kRunLockFile));

    ChildResult read_only = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(work.c_str(), work.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, work.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            throw std::runtime_error(std::string("no read-only bind mount: ") + std::strerror(errno));
        return Describe(CannotMakeFilesIn(work, "work"));
    });
    if (read_only.status == kSkip) GTEST_SKIP() << read_only.text;
    EXPECT_EQ(read_only.text,
              "Error  70 |work: on a read-only mount. Mount it read-write, or choose a directory that is.");
}

}  // namespace
}  // namespace orb
