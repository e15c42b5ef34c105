// One run at a time. A nightly run holds an exclusive lock on ORBENT.LCK in the working directory
// for its whole length, and the configuration program holds the same lock while it saves SWAP.DAT,
// so that neither writes back rotations the other has moved on meanwhile. The lock is on a file of
// its own that nothing ever replaces: SWAP.DAT itself is renamed over by every save, and a lock on
// the file that was renamed away guards nothing. The file stays in place, empty, between runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace orb {

inline constexpr const char* kRunLockFile = "ORBENT.LCK";

class RunLock {
  public:
    // The lock of working directory `dir` (the process's own when empty), waiting up to `wait`
    // while another holds it, trying again every few hundredths of a second and sleeping in between;
    // nothing when it is still held then. The lock file is made when missing (readable by all, so a
    // run of another user can lock it too); when it cannot be made, the failure is the directory's
    // (CannotMakeFilesIn), and other failures name the lock file.
    static std::optional<RunLock> Take(const std::filesystem::path& dir, std::chrono::milliseconds wait);

    RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    // Closing the file lets the lock go.
    ~RunLock();

  private:
    explicit RunLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace orb
