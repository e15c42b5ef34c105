#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "common/directory_access.h"
#include "common/failure.h"

namespace orb {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{50};

void Sleep(std::chrono::nanoseconds delay) {
    timespec left{static_cast<time_t>(delay.count() / 1'000'000'000),
                  static_cast<long>(delay.count() % 1'000'000'000)};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

[[noreturn]] void CannotOpen(int err, const std::filesystem::path& dir, const std::filesystem::path& file) {
    const std::string shown = ShownDirectory(dir);
    if (std::optional<Failure> directory = CannotMakeFilesIn(dir, shown)) throw *directory;
    if (err == EACCES || err == EPERM) {
        struct stat st {};
        const std::string owner = ::stat(file.c_str(), &st) == 0 ? UserName(st.st_uid) : "another user";
        throw Failure(failure::kPermissionDenied, file.string(),
                      "not readable by user " + UserName(::geteuid()) + ". It belongs to " + owner +
                          ": make it readable by all (chmod 644), or remove it while no run is going on.");
    }
    throw FailureFromErrno(err, file.string());
}

// The lock file, made when missing (only the first run makes it).
int OpenLockFile(const std::filesystem::path& dir, const std::filesystem::path& file) {
    // A few rounds, for a file removed between the two opens.
    int err = 0;
    for (int round = 0; round < 3; ++round) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) return fd;
        err = errno;
        if (err != ENOENT) break;
        fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Whatever the umask: a lock only this user can open would shut the others out.
            [[maybe_unused]] int ignored = ::fchmod(fd, 0644);
            return fd;
        }
        err = errno;
        if (err != EEXIST) break;
        err = ENOENT;  // made meanwhile, or a link to nothing: as the open found it
    }
    CannotOpen(err, dir, file);
}

}  // namespace

std::optional<RunLock> RunLock::Take(const std::filesystem::path& dir, std::chrono::milliseconds wait) {
    const std::filesystem::path file = dir.empty() ? std::filesystem::path(kRunLockFile) : dir / kRunLockFile;
    RunLock lock(OpenLockFile(dir, file));
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) return lock;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) throw FailureFromErrno(err, file.string());
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return std::nullopt;
        Sleep(std::min<std::chrono::nanoseconds>(kRetryEvery, until - now));
    }
}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

RunLock::~RunLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace orb
