#include "common/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/failure.h"

namespace orb {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int get() const { return fd_; }
    int Close() {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

[[noreturn]] void RaiseErrno(const std::filesystem::path& file) { throw FailureFromErrno(errno, file.string()); }

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& file) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(file);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) RaiseErrno(file);
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(file);
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

}  // namespace

std::vector<std::uint8_t> ReadPrefix(const std::filesystem::path& file, std::size_t length) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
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

namespace {

// Writes `bytes` to a new temporary file beside `file`, flushed to disk, with `mode`; returns
// its name. The caller renames or links it into place.
std::string WriteTemporary(const std::filesystem::path& file, Bytes bytes, mode_t mode, bool must_chmod) {
    std::string temp = (DirectoryOf(file) / ("." + file.filename().string() + ".XXXXXX")).string();
    int raw = ::mkstemp(temp.data());
    if (raw < 0) RaiseErrno(file);
    Fd fd(raw);
    try {
        WriteAll(fd.get(), bytes.data(), bytes.size(), file);
        if (::fchmod(fd.get(), mode) != 0 && must_chmod) RaiseErrno(file);
        // The content is on disk before the rename makes it the file: a crash leaves the old
        // file or the whole new one.
        if (::fdatasync(fd.get()) != 0) RaiseErrno(file);
        if (fd.Close() != 0) RaiseErrno(file);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

}  // namespace

void AtomicWriteFile(const std::filesystem::path& file, Bytes bytes) {
    mode_t mode = 0666 & ~0022;
    struct stat st {};
    bool existed = ::stat(file.c_str(), &st) == 0;
    if (existed) mode = st.st_mode & 07777;

    std::string temp = WriteTemporary(file, bytes, mode, existed);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw FailureFromErrno(err, file.string());
    }
}

bool AtomicCreateFile(const std::filesystem::path& file, Bytes bytes) {
    std::string temp = WriteTemporary(file, bytes, 0666 & ~0022, false);
    // A hard link never replaces an existing name, so a file that appeared meanwhile is kept.
    int rc = ::link(temp.c_str(), file.c_str());
    int err = rc == 0 ? 0 : errno;
    if (rc != 0 && (err == EPERM || err == EOPNOTSUPP || err == ENOSYS)) {
        // A file system without hard links (FAT): test, then rename.
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0) {
            err = EEXIST;
        } else {
            rc = ::rename(temp.c_str(), file.c_str());
            err = rc == 0 ? 0 : errno;
        }
    }
    ::unlink(temp.c_str());
    if (err == EEXIST) return false;
    if (err != 0) throw FailureFromErrno(err, file.string());
    return true;
}

void AtomicOverwritePrefix(const std::filesystem::path& file, Bytes bytes) {
    std::vector<std::uint8_t> content;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) content = ReadWhole(file);
    if (content.size() < bytes.size()) content.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), content.begin());
    AtomicWriteFile(file, content);
}

Settings ReadSettings(const std::filesystem::path& file) {
    return Settings::Decode(ReadPrefix(file, Settings::kSize));
}

void WriteSettings(const Settings& settings, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, settings.Encode());
}

std::int16_t ReadBbsType(const std::filesystem::path& file) {
    return BbsType::Decode(ReadPrefix(file, BbsType::kSize)).value;
}

void WriteBbsType(std::int16_t value, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, BbsType{value}.Encode());
}

std::vector<HolidayRecord> LoadHolidays(const std::filesystem::path& file) {
    std::vector<std::uint8_t> first = ReadPrefix(file, HolidayRecord::kSize);
    int count = HolidayRecord::Decode(first).month;
    if (count > kMaxHolidays)
        throw Failure::Overflow(file.string(), "record 1 counts " + std::to_string(count) +
                                                   " holidays; the file holds at most 400");
    if (count < 1) return {};

    std::vector<std::uint8_t> bytes = ReadPrefix(file, static_cast<std::size_t>(count) * HolidayRecord::kSize);
    std::vector<HolidayRecord> holidays;
    holidays.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::size_t start = static_cast<std::size_t>(i) * HolidayRecord::kSize;
        std::size_t available = bytes.size() > start ? std::min(HolidayRecord::kSize, bytes.size() - start) : 0;
        holidays.push_back(HolidayRecord::Decode(Bytes(bytes.data() + std::min(start, bytes.size()), available)));
    }
    return holidays;
}

void SaveHolidays(const std::vector<HolidayRecord>& holidays, const std::filesystem::path& file) {
    if (holidays.size() > static_cast<std::size_t>(kMaxHolidays))
        throw Failure::Overflow(file.string(), std::to_string(holidays.size()) +
                                                   " holidays to save; the file holds at most 400");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(holidays.size() * HolidayRecord::kSize);
    for (const HolidayRecord& h : holidays) {
        auto record = h.Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    AtomicOverwritePrefix(file, bytes);
}

Targets LoadTargets(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = ReadPrefix(file, TargetRecord::kSize * kTargetCount);
    Targets targets;
    for (int i = 0; i < kTargetCount; ++i) {
        std::size_t start = static_cast<std::size_t>(i) * TargetRecord::kSize;
        std::size_t available = bytes.size() > start ? std::min(TargetRecord::kSize, bytes.size() - start) : 0;
        targets[i] = TargetRecord::Decode(Bytes(bytes.data() + std::min(start, bytes.size()), available));
    }
    return targets;
}

std::vector<std::uint8_t> EncodeTargets(const Targets& targets) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(TargetRecord::kSize * kTargetCount);
    for (const TargetRecord& t : targets) {
        auto record = t.Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

void SaveTargets(const Targets& targets, const std::filesystem::path& file) {
    AtomicOverwritePrefix(file, EncodeTargets(targets));
}

}  // namespace orb
