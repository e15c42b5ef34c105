#include "swapper/install_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/failure.h"

namespace orb::swapper {
namespace {

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// What open(2) would give a new file: 0666 less the umask, read once per run.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// Swaps the names of the finished temporary file and the display file it replaces, when there
// is one. Like a rename over it, the swap is atomic, so the BBS never finds the file missing or
// half written. Unlike one, it is not taken by ext4 for a replace-by-rename, which makes the file
// system allocate the new file's blocks and start writing them out inside the call, as a flush
// would. That write-out is what makes the next run's removal of the file costly on a disk
// mounted with discard; a copy (and this swap) leaves it to the kernel's write-back. False when
// there is nothing to swap with (the caller then renames), or when the file system cannot swap
// names.
bool ExchangeWithOld(const std::string& temp, const std::filesystem::path& destination) {
    struct stat st {};
    // Only a file or a link is swapped: a directory in the way must stay where it is and be
    // reported by the rename.
    if (::lstat(destination.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return false;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0) return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOENT || err == EOPNOTSUPP) return false;
    throw FailureFromErrno(err, destination.string());
}

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& destination) : destination_(destination) {
    std::filesystem::path dir = DirectoryOf(destination);
    std::string temp_name = ".";
    temp_name += destination.filename().string();
    temp_name += ".XXXXXX";
    temp_ = (dir / temp_name).string();
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        int err = errno;
        if (err == ENOENT)
            throw Failure(failure::kPathNotFound, dir.string(), "the directory does not exist");
        if (err == ENOTDIR) throw Failure(failure::kPathNotFound, dir.string(), "is not a directory");
        throw FailureFromErrno(err, destination.string());
    }
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
}

void PendingFile::Write(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FailureFromErrno(errno, destination_.string());
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void PendingFile::Commit() {
    if (::fchmod(fd_, NewFileMode()) != 0) throw FailureFromErrno(errno, destination_.string());
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FailureFromErrno(errno, destination_.string());
    bool exchanged = ExchangeWithOld(temp_, destination_);
    if (!exchanged && ::rename(temp_.c_str(), destination_.c_str()) != 0)
        throw FailureFromErrno(errno, destination_.string());
    committed_ = true;
    // The old display file now stands under the temporary name. Should it fail to go, the next
    // run's sweep of leftover temporaries removes it; the new file is in place either way.
    if (exchanged) ::unlink(temp_.c_str());
}

void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
    PendingFile file(destination);
    file.Write(bytes);
    file.Commit();
}

void InstallCopy(const std::filesystem::path& source, const std::filesystem::path& destination) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw FailureFromErrno(errno, source.string());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{in};
    PendingFile file(destination);
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FailureFromErrno(errno, source.string());
        }
        if (n == 0) break;
        file.Write(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    }
    file.Commit();
}

}  // namespace orb::swapper
