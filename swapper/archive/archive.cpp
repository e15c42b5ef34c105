#include "swapper/archive/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "common/failure.h"

namespace orb::swapper {
namespace {

// Room over kMaxEntrySize for what packing and encryption headers add to an entry's data; an
// entry packed larger than this is left to libzip, which still stops at kMaxEntrySize unpacked.
constexpr std::uint64_t kMaxPackedSize = ScreenArchive::kMaxEntrySize + ScreenArchive::kMaxEntrySize / 8;

// Entries read ahead go to libzip this many at a time as one archive, those packed larger than
// kMaxTogether one by one.
constexpr std::size_t kTogether = 16;
constexpr std::uint64_t kMaxTogether = 256 * 1024;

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
// pinned to UTC while the archive is opened, and put back afterwards. Within an outer one (entries
// read ahead on other threads, which must not see the environment change) it does nothing.
class UtcWhileOpening {
  public:
    UtcWhileOpening() {
        if (depth_++ > 0) return;
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~UtcWhileOpening() {
        if (--depth_ > 0) return;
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
    static inline int depth_ = 0;  // only ever made on the thread that owns the archive
    std::optional<std::string> saved_;
};

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Reads entry `index` of `archive` into `entry` (whose name is set), or says why it cannot.
void ReadEntry(zip_t* archive, zip_uint64_t index, ScreenArchive::Entry& entry) {
    entry.state = ScreenArchive::State::kUnusable;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0) {
        entry.problem = zip_strerror(archive);
        return;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        entry.problem = "it is encrypted";
        return;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
        entry.problem = "it is packed with a method that cannot be unpacked here (method " +
                        std::to_string(st.comp_method) + ")";
        return;
    }
    const std::string too_large = "it is larger than 16 MiB";
    if ((st.valid & ZIP_STAT_SIZE) && st.size > ScreenArchive::kMaxEntrySize) {
        entry.problem = too_large;
        return;
    }

    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) {
        entry.problem = zip_strerror(archive);
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (st.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<std::size_t>(st.size));
    std::uint8_t buffer[65536];
    for (;;) {
        zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            entry.problem = std::string("it cannot be unpacked (") + zip_file_strerror(in.get()) + ")";
            return;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > ScreenArchive::kMaxEntrySize) {
            entry.problem = too_large;
            return;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    entry.state = ScreenArchive::State::kRead;
    entry.bytes = std::move(bytes);
}

// `bytes` (which must outlive it) opened as an archive, or nothing when libzip will not.
std::unique_ptr<zip_t, ArchiveDiscarder> OpenInMemory(const std::vector<std::uint8_t>& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !archive) zip_source_free(source);
    zip_error_fini(&error);
    return std::unique_ptr<zip_t, ArchiveDiscarder>(archive);
}

}  // namespace

ScreenArchive::ScreenArchive(const std::filesystem::path& file, Reading reading) : file_(file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw FailureFromErrno(errno, file.string());
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        int err = errno;
        ::close(fd_);
        throw FailureFromErrno(err, file.string());
    }
    if (reading == Reading::kQuick)
        directory_ = ZipDirectory::Read(fd_, static_cast<std::uint64_t>(st.st_size));

    if (directory_) {
        index_ = EntryIndex(
            directory_->size(), [this](std::size_t i) { return directory_->name(i); },
            [this](std::size_t i) { return directory_->name_is_utf8(i) ? NameEncoding::kUtf8 : NameEncoding::kCp437; });
        return;
    }
    try {
        Whole();
    } catch (...) {
        ::close(fd_);
        throw;
    }
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    index_ = EntryIndex(
        count > 0 ? static_cast<std::size_t>(count) : 0,
        [this](std::size_t i) {
            const char* full = zip_get_name(archive_, i, ZIP_FL_ENC_RAW);
            return full ? std::string_view(full) : std::string_view();
        },
        [this](std::size_t i) {
            // libzip keeps the flag to itself; read strictly, a name comes back as stored only when
            // it is flagged UTF-8 (or ASCII), and converted from code page 437 otherwise.
            const char* raw = zip_get_name(archive_, i, ZIP_FL_ENC_RAW);
            const char* strict = zip_get_name(archive_, i, ZIP_FL_ENC_STRICT);
            return raw && strict && std::strcmp(raw, strict) == 0 ? NameEncoding::kUtf8 : NameEncoding::kCp437;
        });
}

ScreenArchive::~ScreenArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
    ::close(fd_);
}

zip* ScreenArchive::Whole() {
    if (archive_ != nullptr) return archive_;
    // libzip reads through a FILE of its own on the descriptor already open.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = nullptr;
    int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throw FailureFromErrno(errno, file_.string());
    if (std::FILE* in = ::fdopen(copy, "rb")) {
        source = zip_source_filep_create(in, 0, -1, &error);
        if (source == nullptr) std::fclose(in);
    } else {
        int err = errno;
        ::close(copy);
        throw FailureFromErrno(err, file_.string());
    }
    if (source != nullptr) {
        UtcWhileOpening utc;
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive_ == nullptr) zip_source_free(source);
    }
    if (archive_ == nullptr) {
        int code = zip_error_code_zip(&error);
        int err = zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0;
        zip_error_fini(&error);
        if ((code == ZIP_ER_OPEN || code == ZIP_ER_READ) && err != 0)
            throw FailureFromErrno(err, file_.string());
        errno = err;  // the system's part of libzip's text comes from errno
        throw Failure(failure::kDeviceIoError, file_.string(),
                      "not a readable ZIP archive (" + ZipErrorText(code) + ")");
    }
    zip_error_fini(&error);
    return archive_;
}

bool ScreenArchive::FetchAlone(std::size_t index, Entry& entry) const {
    if (!directory_ || directory_->entry(index).size > kMaxEntrySize) return false;
    std::optional<std::vector<std::uint8_t>> single = directory_->SingleEntryArchive(fd_, index, kMaxPackedSize);
    if (!single) return false;
    auto archive = OpenInMemory(*single);
    if (!archive) return false;
    ReadEntry(archive.get(), 0, entry);
    return true;
}

ScreenArchive::Entry ScreenArchive::Fetch(std::string_view name) {
    Entry entry;
    std::optional<std::size_t> index = index_.Find(name);
    if (!index) return entry;
    entry.name = std::string(index_.name(*index));
    entry.text = index_.text(*index);
    if (!FetchAlone(*index, entry)) ReadEntry(Whole(), *index, entry);
    return entry;
}

std::optional<ScreenArchive::Listing> ScreenArchive::Look(std::string_view name) const {
    std::optional<std::size_t> index = index_.Find(name);
    if (!index) return std::nullopt;
    Listing listing;
    listing.name = std::string(index_.name(*index));
    if (directory_) {
        const ZipDirectoryEntry e = directory_->entry(*index);
        listing.size = e.size;
        listing.plain = !e.encrypted && (e.method == ZIP_CM_STORE || e.method == ZIP_CM_DEFLATE) && e.size > 0 &&
                        e.size <= kMaxEntrySize;
    }
    return listing;
}

std::vector<ScreenArchive::Entry> ScreenArchive::FetchAll(const std::vector<std::string>& names) {
    ReadAhead ahead(1);
    ahead.Start(*this, names);
    std::vector<Entry> entries(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) entries[i] = ahead.Take(i);
    return entries;
}

struct ScreenArchive::ReadAhead::Slot {
    enum State { kFree, kBegun, kDone };
    std::atomic<int> state{kFree};
    Entry entry;
    std::optional<std::size_t> index;
    bool alone = false;  // else read from the whole archive when taken
    std::exception_ptr failed;
};

ScreenArchive::ReadAhead::ReadAhead(unsigned threads) {
    if (threads == 0) return;
    others_.reserve(threads - 1);
    try {
        // The first thread starts the others, so that the caller pays for one thread's start.
        first_ = std::thread([this, threads] {
            for (unsigned t = 1; t < threads; ++t) {
                try {
                    std::thread other([this] { Work(); });
                    const std::lock_guard<std::mutex> hold(lock_);
                    others_.push_back(std::move(other));  // room was made for it
                } catch (const std::system_error&) {
                    break;  // no more threads to be had: those started and Take do it all
                }
            }
            Work();
        });
    } catch (const std::system_error&) {
        // No thread to be had: Take does it all.
    }
}

ScreenArchive::ReadAhead::~ReadAhead() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    started_or_stopping_.notify_all();
    if (first_.joinable()) first_.join();  // after it, no other is started
    for (std::thread& t : others_) t.join();
}

void ScreenArchive::ReadAhead::Start(ScreenArchive& archive, std::vector<std::string> names) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        archive_ = &archive;
        names_ = std::move(names);
        slots_ = std::make_unique<Slot[]>(names_.size());
        // Once for every entry, while the threads still wait: the environment is not theirs to read
        // while it changes.
        if (!names_.empty()) utc_ = std::make_shared<UtcWhileOpening>();
        started_ = true;
    }
    started_or_stopping_.notify_all();
}

void ScreenArchive::ReadAhead::Unpack(std::span<const std::size_t> which) const {
    const ScreenArchive& archive = *archive_;
    std::vector<std::size_t> together;  // the slots given to libzip as one archive
    std::vector<std::size_t> entries;
    try {
        for (std::size_t i : which) {
            Slot& slot = slots_[i];
            slot.index = archive.index_.Find(names_[i]);
            if (!slot.index) {
                slot.alone = true;
                continue;
            }
            slot.entry.name = std::string(archive.index_.name(*slot.index));
            slot.entry.text = archive.index_.text(*slot.index);
            // A large entry is taken alone, so that no archive made here grows large.
            if (!archive.directory_ || archive.directory_->entry(*slot.index).size > kMaxEntrySize) continue;
            if (archive.directory_->entry(*slot.index).compressed_size > kMaxTogether) {
                slot.alone = archive.FetchAlone(*slot.index, slot.entry);
                continue;
            }
            together.push_back(i);
            entries.push_back(*slot.index);
        }
        if (together.empty()) return;
        std::vector<std::optional<std::size_t>> placed;
        std::optional<std::vector<std::uint8_t>> many =
            archive.directory_->ManyEntryArchive(archive.fd_, entries, kMaxPackedSize, placed);
        auto opened = many ? OpenInMemory(*many) : nullptr;
        for (std::size_t k = 0; k < together.size(); ++k) {
            Slot& slot = slots_[together[k]];
            if (opened && placed[k]) {
                ReadEntry(opened.get(), *placed[k], slot.entry);
                slot.alone = true;
            } else {
                slot.alone = archive.FetchAlone(*slot.index, slot.entry);
            }
        }
    } catch (...) {
        for (std::size_t i : which) slots_[i].failed = std::current_exception();
    }
}

// A thread's work: the next few entries nobody has begun, until none is left.
void ScreenArchive::ReadAhead::Work() {
    {
        std::unique_lock<std::mutex> hold(lock_);
        started_or_stopping_.wait(hold, [this] { return started_ || stopping_; });
    }
    std::vector<std::size_t> mine;
    while (!stopping_) {
        // The first few go out in small batches, so that the first entries are there soon.
        const std::size_t batch = std::min(kTogether, 2 + next_.load(std::memory_order_relaxed) / 4);
        const std::size_t first = next_.fetch_add(batch);
        if (first >= names_.size()) return;
        mine.clear();
        for (std::size_t i = first; i < names_.size() && i < first + batch; ++i) {
            int state = Slot::kFree;
            if (slots_[i].state.compare_exchange_strong(state, Slot::kBegun)) mine.push_back(i);
        }
        Unpack(mine);
        for (std::size_t i : mine) slots_[i].state.store(Slot::kDone);
        if (waiting_ > 0) {
            // Taken and let go, so that a Take between its look at the slot and its wait is not missed.
            { const std::lock_guard<std::mutex> hold(lock_); }
            slot_done_.notify_all();
        }
        if (!mine.empty() && slots_[mine.front()].failed) return;  // out of memory: the rest when taken
    }
}

ScreenArchive::Entry ScreenArchive::ReadAhead::Take(std::size_t i) {
    Slot& slot = slots_[i];
    int state = Slot::kFree;
    if (slot.state.compare_exchange_strong(state, Slot::kBegun)) {
        Unpack(std::span(&i, 1));
        slot.state.store(Slot::kDone);
    } else if (state != Slot::kDone) {
        std::unique_lock<std::mutex> hold(lock_);
        ++waiting_;
        slot_done_.wait(hold, [&] { return slot.state.load() == Slot::kDone; });
        --waiting_;
    }
    if (slot.failed) std::rethrow_exception(slot.failed);
    if (slot.index && !slot.alone) ReadEntry(archive_->Whole(), *slot.index, slot.entry);
    return std::move(slot.entry);
}

}  // namespace orb::swapper
