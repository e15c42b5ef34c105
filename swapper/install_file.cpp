#include "swapper/install_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    if (::rename(temp_.c_str(), destination_.c_str()) != 0)
        throw FailureFromErrno(errno, destination_.string());
    committed_ = true;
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
