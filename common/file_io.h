// Low-level file work both programs share: a descriptor that closes itself, writing and reading
// whole buffers, and replacing a file whole through a temporary file beside it. How a file is
// replaced differs by what it is (a data file is flushed, a display file is swapped with the one
// it replaces), so those choices are named options of one routine rather than copies of it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int get() const { return fd_; }
    // Closes now; the result of close(2).
    int Close();
    // Takes `fd` in place of the one held, closing that.
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }

  private:
    int fd_;
};

// Writes every byte, going on after interruptions; false on any other error (errno tells which).
// Uses nothing but write(2), so a signal handler may call it.
bool WriteFully(int fd, const void* data, std::size_t size) noexcept;

// WriteFully, an error being a platform failure naming `file`.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& file);

// Up to `length` bytes from the start of `file`, fewer when it is shorter.
std::vector<std::uint8_t> ReadPrefix(const std::filesystem::path& file, std::size_t length);
// The whole of `file`.
std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& file);

// The directory a file lies in ("." for a bare name).
std::filesystem::path DirectoryOf(const std::filesystem::path& file);

// Whose a new file is and its permission bits.
struct FileOwnership {
    uid_t owner = static_cast<uid_t>(-1);
    gid_t group = static_cast<gid_t>(-1);
    mode_t mode = 0644;
};

struct ReplaceOptions {
    // What a file that replaces none gets: the umask's choice, or readable by all and writable by
    // its owner whatever the umask. A file that replaces another keeps that one's permission bits.
    enum class NewMode { kUmask, kReadableByAll };

    // The content reaches the disk before the file takes its place (a data file: a crash leaves
    // the old file or the whole new one). Without it the file is as durable as a copy would be.
    bool flush = false;
    // The new file and the one it replaces swap names in one step (renameat2 RENAME_EXCHANGE),
    // and the old one is then removed; a rename where the file system cannot swap. ext4 takes a
    // rename over a file for a replace-by-rename and starts writing the new file's blocks out
    // inside the call, as a flush would; the swap leaves that to the kernel's write-back.
    bool exchange = false;
    NewMode new_mode = NewMode::kUmask;
    // The file replaced also lends its group, where the user may set it (silently kept otherwise).
    bool keep_group = false;
    // A directory that is missing or not a directory is failure 76 naming the directory (one the
    // user set, such as the Target Path) rather than the file.
    bool name_directory = false;
    // The owner, group and mode the new file is given, in place of what the choices above would
    // give it (a display file takes those of the file it replaces or stands in for). Owner and
    // group go as far as the user may give them: root any, another user a group of its own.
    const FileOwnership* ownership = nullptr;
};

// Every temporary file the programs make is named "." + NAME + this marker + six random letters
// or digits (".SWAP.DAT.~orbent~a1B2c3"). Nobody names a file of their own like that, so only such
// names are ever swept as leftovers: a sysop's ".SWAP.DAT.before" is never taken for one.
inline constexpr std::string_view kTemporaryMarker = ".~orbent~";

// A file being written under a hidden temporary name (see kTemporaryMarker) beside its final
// place, which it takes on Commit; dropped without Commit, the temporary file goes.
class PendingReplace {
  public:
    // Errors are platform failures naming the file (see name_directory).
    PendingReplace(const std::filesystem::path& file, ReplaceOptions options);
    ~PendingReplace();
    PendingReplace(const PendingReplace&) = delete;
    PendingReplace& operator=(const PendingReplace&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Commit();
    // Puts the file in place only where no file of its name is: false, and nothing in place,
    // when one is there (also one that appeared while this one was written).
    bool CommitNew();

  private:
    // The mode set, flushed and closed, ready to take its name.
    void Finish(bool replaces, const struct stat* old);
    // The mode of a file that replaces none.
    mode_t NewFileMode() const;

    std::filesystem::path file_;
    ReplaceOptions options_;
    std::string temp_;
    FileDescriptor fd_;
    bool committed_ = false;
    // What stood in the file's place when writing began: a file or link to swap names with, and
    // the regular file whose mode and group the new one takes.
    bool swappable_ = false;
    bool replaces_ = false;
    struct stat old_ {};
    mode_t made_with_ = 0600;  // the mode the temporary file was made with
};

// `file` becomes `bytes`, whole, in one step.
void ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, ReplaceOptions options);

// Creates `file` as `bytes`, whole, in one step, never replacing anything: false (and nothing
// written) when a file of that name exists.
bool CreateWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, ReplaceOptions options);

}  // namespace orb
