#include "swapper/run/originals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <system_error>

#include "common/failure.h"
#include "common/sha256.h"
#include "swapper/run/leftover_temporaries.h"
#include "swapper/run/load.h"

namespace orb::swapper {
namespace {

// What stands under a name, read without following a link: a file's bytes or where a link points.
struct Entry {
    bool link = false;
    std::vector<std::uint8_t> bytes;
    struct stat st {};
};

[[noreturn]] void Raise(const std::filesystem::path& file) {
    throw FailureFromErrno(errno, file.string());
}

// The entry `file`; nothing when there is none, or when it is neither a file nor a link.
std::optional<Entry> ReadEntry(const std::filesystem::path& file) {
    Entry entry;
    if (::lstat(file.c_str(), &entry.st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Raise(file);
    }
    if (S_ISLNK(entry.st.st_mode)) {
        entry.link = true;
        std::vector<char> buffer(static_cast<std::size_t>(std::max<off_t>(entry.st.st_size, 255)) + 1);
        for (;;) {
            const ssize_t n = ::readlink(file.c_str(), buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == ENOENT) return std::nullopt;
                Raise(file);
            }
            if (static_cast<std::size_t>(n) < buffer.size()) {
                entry.bytes.assign(buffer.begin(), buffer.begin() + n);
                return entry;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    if (!S_ISREG(entry.st.st_mode)) return std::nullopt;
    // Not through a link that took the file's place meanwhile, and never waiting on a pipe.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Raise(file);
    }
    if (::fstat(fd.get(), &entry.st) != 0) Raise(file);
    if (!S_ISREG(entry.st.st_mode)) return std::nullopt;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Raise(file);
        }
        if (n == 0) break;
        entry.bytes.insert(entry.bytes.end(), buffer, buffer + n);
    }
    return entry;
}

// The version number of `kept` as a copy of `name`: 1 for the name itself, N for "NAME.~N~",
// 0 for another file.
int VersionOf(const std::string& kept, const std::string& name) {
    if (kept == name) return 1;
    const std::string prefix = name + ".~";
    if (kept.size() < prefix.size() + 2 || !kept.starts_with(prefix) || kept.back() != '~') return 0;
    const std::string digits = kept.substr(prefix.size(), kept.size() - prefix.size() - 1);
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(digits);
}

std::string VersionName(const std::string& name, int version) {
    return version <= 1 ? name : name + ".~" + std::to_string(version) + "~";
}

// A name as WRITTEN.SUM can hold it on a line of its own, as sha256sum would print it.
bool RecordableName(const std::string& name) {
    return !name.empty() && name.find_first_of("\n\r\\") == std::string::npos;
}

bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

void RemoveLeftoverCopies(const std::filesystem::path& dir, std::time_t now) {
    const std::filesystem::path folder = InDirectory(dir, kOriginalsFolder);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file_name = e.path().filename().string();
        if (file_name.size() > 8 && file_name.front() == '.')
            names.push_back(file_name.substr(1, file_name.size() - 8));
    }
    if (!names.empty()) RemoveLeftoverTemporaries(folder, names, now);
}

std::vector<std::string> FilesItChanges(const TargetPlan& target) {
    std::vector<std::string> names;
    for (const DisplayWrite* write : target.Writes())
        if (write->replaces) names.push_back(write->display_name);
    names.insert(names.end(), target.removes.begin(), target.removes.end());
    return names;
}

Originals::Originals(const std::filesystem::path& dir)
    : folder_(InDirectory(dir, kOriginalsFolder)), record_(InDirectory(dir, kWrittenFile)) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWhole(record_);
    } catch (const Failure&) {
        return;  // none yet, or unreadable
    }
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "HASH  NAME", or "HASH *NAME" as sha256sum writes it in binary mode.
        if (line.size() < 67 || !IsHex(std::string_view(line).substr(0, 64)) || line[64] != ' ' ||
            (line[65] != ' ' && line[65] != '*'))
            continue;
        std::string hash = line.substr(0, 64);
        std::transform(hash.begin(), hash.end(), hash.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        written_[line.substr(66)] = hash;
    }
}

std::string Originals::Shown(const std::string& kept_name) {
    return std::string(kOriginalsFolder) + "/" + kept_name;
}

std::vector<KeptCopy> Originals::CopiesFor(const std::filesystem::path& target_dir,
                                           const std::vector<std::string>& names) const {
    std::vector<KeptCopy> copies;
    std::vector<std::string> folder;  // the names in originals/, read when first needed
    bool folder_read = false;
    for (const std::string& name : names) {
        std::optional<Entry> entry = ReadEntry(target_dir / name);
        if (!entry) continue;
        if (entry->link && !entry->bytes.empty() && entry->bytes.front() != '/') {
            // From originals/ a relative link would point elsewhere: it is kept pointing to the same place.
            std::error_code ec;
            const std::string place = (std::filesystem::absolute(target_dir, ec) /
                                       std::string(entry->bytes.begin(), entry->bytes.end()))
                                          .string();
            if (!ec) entry->bytes.assign(place.begin(), place.end());
        }
        if (!entry->link) {
            const auto written = written_.find(name);
            if (written != written_.end() && written->second == Sha256Hex(entry->bytes)) continue;
        }
        if (!folder_read) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
                folder.push_back(e.path().filename().string());
            folder_read = true;
        }
        int highest = 0;
        bool kept_already = false;
        for (const std::string& kept : folder) {
            const int version = VersionOf(kept, name);
            if (version == 0) continue;
            highest = std::max(highest, version);
            if (kept_already) continue;
            try {
                std::optional<Entry> old = ReadEntry(folder_ / kept);
                kept_already = old && old->link == entry->link && old->bytes == entry->bytes;
            } catch (const Failure&) {
                // A version that cannot be read now is not taken for this one.
            }
        }
        if (kept_already) continue;
        KeptCopy copy;
        copy.display_name = name;
        copy.kept_name = VersionName(name, highest + 1);
        copy.link = entry->link;
        copy.bytes = std::move(entry->bytes);
        copy.ownership.owner = entry->st.st_uid;
        copy.ownership.group = entry->st.st_gid;
        copy.ownership.mode = entry->st.st_mode & 0777;
        copies.push_back(std::move(copy));
    }
    return copies;
}

void Originals::Keep(KeptCopy& copy) const {
    if (::mkdir(folder_.c_str(), 0777) != 0) {
        if (errno != EEXIST) Raise(folder_);
        struct stat st {};
        if (::stat(folder_.c_str(), &st) != 0) Raise(folder_);
        if (!S_ISDIR(st.st_mode)) throw FailureFromErrno(ENOTDIR, folder_.string());
    }
    const ReplaceOptions options{.flush = true, .ownership = &copy.ownership};
    // A name taken meanwhile is never written over: the copy goes under the next.
    for (int tries = 0; tries < 1000; ++tries) {
        const std::filesystem::path file = folder_ / copy.kept_name;
        if (copy.link) {
            const std::string points_to(copy.bytes.begin(), copy.bytes.end());
            if (::symlink(points_to.c_str(), file.c_str()) == 0) {
                [[maybe_unused]] int ignored =
                    ::lchown(file.c_str(), copy.ownership.owner, copy.ownership.group);
                return;
            }
            if (errno != EEXIST) Raise(file);
        } else if (CreateWholeFile(file, copy.bytes, options)) {
            return;
        }
        copy.kept_name =
            VersionName(copy.display_name, std::max(1, VersionOf(copy.kept_name, copy.display_name)) + 1);
    }
    throw FailureFromErrno(EEXIST, (folder_ / copy.kept_name).string());
}

void Originals::Sync() const {
    FileDescriptor fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) Raise(folder_);
}

void Originals::Wrote(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (!RecordableName(name)) return;  // not noted: the next run keeps it, which costs nothing
    written_[name] = Sha256Hex(bytes);
    changed_ = true;
}

void Originals::Removed(const std::string& name) {
    changed_ = written_.erase(name) > 0 || changed_;
}

void Originals::Save() {
    if (!changed_) return;
    std::string text;
    for (const auto& [name, hash] : written_) text += hash + "  " + name + "\n";
    // Not flushed: it is replaced whole all the same, and one lost with the power costs only a copy
    // kept again the next night, never a file of the board's.
    const ReplaceOptions options{.flush = false, .new_mode = ReplaceOptions::NewMode::kReadableByAll};
    ReplaceFile(record_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
    changed_ = false;
}

}  // namespace orb::swapper
