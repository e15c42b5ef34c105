#include "swapper/archive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "common/failure.h"
#include "common/utilities.h"

namespace orb::swapper {
namespace {

// The part of an entry name after its folders; DOS archivers wrote "\" as well as "/".
std::string_view BaseName(std::string_view name) {
    std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// libzip turns the DOS time of every entry into a time_t with mktime while it reads the central
// directory, and glibc looks at /etc/localtime again on every mktime unless TZ is set: with
// 20,000 entries that is 20,000 system calls. The run never uses those times, so the zone is
// pinned to UTC while the archive is opened, and put back afterwards.
class UtcWhileOpening {
  public:
    UtcWhileOpening() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~UtcWhileOpening() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    UtcWhileOpening(const UtcWhileOpening&) = delete;
    UtcWhileOpening& operator=(const UtcWhileOpening&) = delete;

  private:
    std::optional<std::string> saved_;
};

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ScreenArchive::ScreenArchive(const std::filesystem::path& file) : file_(file) {
    int code = 0;
    errno = 0;
    {
        UtcWhileOpening utc;
        archive_ = zip_open(file.c_str(), ZIP_RDONLY, &code);
    }
    if (archive_ == nullptr) {
        int err = errno;
        if ((code == ZIP_ER_OPEN || code == ZIP_ER_READ) && err != 0)
            throw FailureFromErrno(err, file.string());
        throw Failure(failure::kDeviceIoError, file.string(),
                      "not a readable ZIP archive (" + ZipErrorText(code) + ")");
    }
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    entry_count_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    index_.reserve(entry_count_);
    for (zip_uint64_t i = 0; i < entry_count_; ++i) {
        const char* full = zip_get_name(archive_, i, ZIP_FL_ENC_RAW);
        if (full == nullptr) continue;
        std::string_view base = BaseName(full);
        if (base.empty()) continue;  // a folder
        index_.push_back({ToUpper(base), i});
    }
    std::sort(index_.begin(), index_.end());
}

ScreenArchive::~ScreenArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
}

std::optional<std::uint64_t> ScreenArchive::Find(std::string_view name) const {
    // The entries whose names differ from `name` at most in case, in archive order.
    IndexEntry key{ToUpper(name), 0};
    auto first = std::lower_bound(index_.begin(), index_.end(), key);
    auto last = first;
    while (last != index_.end() && last->upper_name == key.upper_name) ++last;
    if (first == last) return std::nullopt;
    for (auto it = first; it != last; ++it)
        if (BaseName(zip_get_name(archive_, it->index, ZIP_FL_ENC_RAW)) == name) return it->index;
    return first->index;
}

ScreenArchive::Entry ScreenArchive::Fetch(std::string_view name) const {
    Entry entry;
    std::optional<std::uint64_t> index = Find(name);
    if (!index) return entry;
    entry.name = zip_get_name(archive_, *index, ZIP_FL_ENC_RAW);
    entry.state = State::kUnusable;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, *index, 0, &st) != 0) {
        entry.problem = zip_strerror(archive_);
        return entry;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        entry.problem = "it is encrypted";
        return entry;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
        entry.problem = "it is packed with a method that cannot be unpacked here (method " +
                        std::to_string(st.comp_method) + ")";
        return entry;
    }
    const std::string too_large = "it is larger than 16 MiB";
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntrySize) {
        entry.problem = too_large;
        return entry;
    }

    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive_, *index, 0));
    if (!in) {
        entry.problem = zip_strerror(archive_);
        return entry;
    }
    std::vector<std::uint8_t> bytes;
    if (st.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<std::size_t>(st.size));
    std::uint8_t buffer[65536];
    for (;;) {
        zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            entry.problem = std::string("it cannot be unpacked (") + zip_file_strerror(in.get()) + ")";
            return entry;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxEntrySize) {
            entry.problem = too_large;
            return entry;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    entry.state = State::kRead;
    entry.bytes = std::move(bytes);
    return entry;
}

}  // namespace orb::swapper
