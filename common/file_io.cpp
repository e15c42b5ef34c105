#include "common/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "common/failure.h"

namespace orb {
namespace {

[[noreturn]] void RaiseErrno(const std::filesystem::path& file) { throw FailureFromErrno(errno, file.string()); }

// The process's umask, read once.
mode_t Umask() {
    static const mode_t mask = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return mask;
}

// What open(2) would give a new file: 0666 less the umask.
mode_t UmaskMode() {
    return static_cast<mode_t>(0666 & ~Umask());
}

// Six letters or digits that end a temporary file's name, others at every call: a sequence seeded
// once per process from the kernel's random source (the clock and the process where there is none).
std::string TemporarySuffix() {
    static std::uint64_t state = [] {
        std::uint64_t seed = 0;
        if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
               (static_cast<std::uint64_t>(::getpid()) << 40);
    }();
    // splitmix64: each step's output is unrelated to the one before.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kLetters[z % 62];
        z /= 62;
    }
    return suffix;
}

// What stands in a file's place now, looked at once before it is replaced: whether it is a file
// or a link the new file can swap names with, and the regular file (a link's target) whose mode
// and group the new one takes.
struct InPlace {
    bool swappable = false;
    bool replaces = false;
    struct stat old {};
};

InPlace LookAt(const std::filesystem::path& file) {
    InPlace in_place;
    struct stat here {};
    if (::lstat(file.c_str(), &here) != 0) return in_place;
    // Only a file or a link is swapped: a directory in the way must stay where it is and be
    // reported by the rename.
    in_place.swappable = S_ISREG(here.st_mode) || S_ISLNK(here.st_mode);
    if (S_ISLNK(here.st_mode)) {
        in_place.replaces = ::stat(file.c_str(), &in_place.old) == 0 && S_ISREG(in_place.old.st_mode);
    } else {
        in_place.old = here;
        in_place.replaces = S_ISREG(here.st_mode);
    }
    return in_place;
}

// Swaps the names of the finished temporary file and the file it replaces. False when that went
// meanwhile (the caller then renames), or when the file system cannot swap names.
bool ExchangeWithOld(const std::string& temp, const std::filesystem::path& file) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOENT || err == EOPNOTSUPP) return false;
    throw FailureFromErrno(err, file.string());
}

gid_t EffectiveGroup() {
    static const gid_t group = ::getegid();
    return group;
}

// Hands `file` to `take` piece by piece, as read.
template <class Take>
void ReadInPieces(const std::filesystem::path& file, Take take) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) RaiseErrno(file);
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(file);
        }
        if (n == 0) break;
        take(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    }
}

}  // namespace

int FileDescriptor::Close() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = -1;
    return rc;
}

bool WriteFully(int fd, const void* data, std::size_t size) noexcept {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& file) {
    if (!WriteFully(fd, bytes.data(), bytes.size())) RaiseErrno(file);
}

std::vector<std::uint8_t> ReadPrefix(const std::filesystem::path& file, std::size_t length) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) RaiseErrno(file);
    std::vector<std::uint8_t> out(length);
    std::size_t got = 0;
    while (got < length) {
        ssize_t n = ::read(fd.get(), out.data() + got, length - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(file);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& file) {
    std::vector<std::uint8_t> out;
    ReadInPieces(file, [&](std::span<const std::uint8_t> piece) { out.insert(out.end(), piece.begin(), piece.end()); });
    return out;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

PendingReplace::PendingReplace(const std::filesystem::path& file, ReplaceOptions options)
    : file_(file), options_(options) {
    std::string name(1, '.');
    name += file.filename().string();
    name += kTemporaryMarker;
    const std::string prefix = (DirectoryOf(file) / name).string();

    // What stands in the file's place now decides the new file's mode. Where open(2) gives that
    // mode whole (permission bits only, none the umask takes away) and no group is to be handed
    // over, the temporary file is made with it; otherwise it stays private until Finish sets it.
    const InPlace in_place = LookAt(file);
    swappable_ = in_place.swappable;
    replaces_ = in_place.replaces;
    old_ = in_place.old;
    const mode_t wanted = options.ownership ? options.ownership->mode
                          : replaces_       ? (old_.st_mode & 07777)
                                            : NewFileMode();
    const bool new_group = !options.ownership && replaces_ && options.keep_group && old_.st_gid != EffectiveGroup();
    made_with_ = (wanted & ~0777) == 0 && (wanted & Umask()) == 0 && !new_group ? wanted : 0600;

    int raw = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = prefix + TemporarySuffix();
        raw = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, made_with_);
        if (raw >= 0 || errno != EEXIST) break;
    }
    if (raw < 0) {
        const int err = errno;
        if (options.name_directory && (err == ENOENT || err == ENOTDIR))
            throw Failure(failure::kPathNotFound, DirectoryOf(file).string(),
                          err == ENOENT ? "the directory does not exist" : "is not a directory");
        throw FailureFromErrno(err, file.string());
    }
    fd_.Reset(raw);
}

PendingReplace::~PendingReplace() {
    fd_.Close();
    if (!committed_) ::unlink(temp_.c_str());
}

void PendingReplace::Write(std::span<const std::uint8_t> bytes) { WriteAll(fd_.get(), bytes, file_); }

void PendingReplace::Finish(bool replaces, const struct stat* old) {
    if (const FileOwnership* given = options_.ownership) {
        // Before the mode: a change of owner clears the set-user-ID bits.
        if (::fchown(fd_.get(), given->owner, given->group) != 0) {
            [[maybe_unused]] int ignored = ::fchown(fd_.get(), static_cast<uid_t>(-1), given->group);
        }
        // A change of owner clears the set-user-ID bits, and a file system without modes (FAT) may
        // refuse one for a new file, as below.
        if ((given->mode != made_with_ || (given->mode & 06000) != 0) && ::fchmod(fd_.get(), given->mode) != 0 &&
            replaces)
            RaiseErrno(file_);
    } else if (replaces && options_.keep_group && old->st_gid != EffectiveGroup()) {
        // Allowed to the owner for a group it belongs to (and to root); otherwise the file keeps
        // the user's group, which is what a copy would have given it.
        [[maybe_unused]] int ignored = ::fchown(fd_.get(), static_cast<uid_t>(-1), old->st_gid);
    }
    if (options_.ownership == nullptr) {
        const mode_t mode = replaces ? (old->st_mode & 07777) : NewFileMode();
        if (mode != made_with_ && ::fchmod(fd_.get(), mode) != 0 && replaces) RaiseErrno(file_);
    }
    if (options_.flush && ::fdatasync(fd_.get()) != 0) RaiseErrno(file_);
    if (fd_.Close() != 0) RaiseErrno(file_);
}

mode_t PendingReplace::NewFileMode() const {
    return options_.new_mode == ReplaceOptions::NewMode::kUmask ? UmaskMode() : 0644;
}

void PendingReplace::Commit() {
    Finish(replaces_, &old_);
    const bool exchanged = options_.exchange && swappable_ && ExchangeWithOld(temp_, file_);
    if (!exchanged && ::rename(temp_.c_str(), file_.c_str()) != 0) RaiseErrno(file_);
    committed_ = true;
    // The old file now stands under the temporary name. Should it fail to go, the swapper's sweep
    // of leftover temporaries removes it; the new file is in place either way.
    if (exchanged) ::unlink(temp_.c_str());
}

bool PendingReplace::CommitNew() {
    Finish(false, nullptr);
    // A hard link never replaces an existing name, so a file that appeared meanwhile is kept.
    int rc = ::link(temp_.c_str(), file_.c_str());
    int err = rc == 0 ? 0 : errno;
    if (rc != 0 && (err == EPERM || err == EOPNOTSUPP || err == ENOSYS)) {
        // A file system without hard links (FAT): test, then rename.
        struct stat st {};
        if (::lstat(file_.c_str(), &st) == 0) {
            err = EEXIST;
        } else {
            rc = ::rename(temp_.c_str(), file_.c_str());
            err = rc == 0 ? 0 : errno;
        }
    }
    if (err == EEXIST) return false;
    if (err != 0) throw FailureFromErrno(err, file_.string());
    return true;  // the temporary name goes with the destructor (after a rename it is gone already)
}

bool CreateWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, ReplaceOptions options) {
    PendingReplace pending(file, options);
    pending.Write(bytes);
    return pending.CommitNew();
}

void ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, ReplaceOptions options) {
    PendingReplace pending(file, options);
    pending.Write(bytes);
    pending.Commit();
}


}  // namespace orb
