#include "swapper/archive/zip_directory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace orb::swapper {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// libzip looks for the ZIP64 end locator just before the end record, and so must this reader.
constexpr std::size_t kZip64LocatorSize = 20;

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

// Entries put in one archive together are read in one go when they lie this close, as long as the
// read stays this short.
constexpr std::uint64_t kReadGap = 4096;
constexpr std::uint64_t kMaxRead = 256 * 1024;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodAes = 99;
constexpr std::uint16_t kExtraAes = 0x9901;
// Info-ZIP's Unicode path and comment fields: libzip puts their text in place of the stored name.
constexpr std::uint16_t kExtraUnicodePath = 0x7075;
constexpr std::uint16_t kExtraUnicodeComment = 0x6375;

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Get16(p)) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, static_cast<std::uint16_t>(v));
    Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// Exactly `length` bytes at `offset`, or false.
bool ReadAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// What libzip counts as ASCII when it judges a text's encoding: printable, tab, CR and LF.
bool IsAscii(const std::uint8_t* p, std::size_t length) {
    return std::all_of(p, p + length, [](std::uint8_t c) {
        return (c >= 32 && c < 128) || c == '\t' || c == '\n' || c == '\r';
    });
}

bool HoldsNul(const std::uint8_t* p, std::size_t length) {
    return std::find(p, p + length, 0) != p + length;
}

// The extra fields of one central record: well formed, with nothing that would make libzip read
// the entry differently; `aes` gets the first AES field, if any.
bool CheckExtraFields(const std::uint8_t* p, std::size_t length, const std::uint8_t** aes,
                      std::size_t* aes_length) {
    *aes = nullptr;
    while (length >= 4) {
        std::uint16_t id = Get16(p);
        std::size_t size = Get16(p + 2);
        if (size > length - 4) return false;
        if (id == kExtraUnicodePath || id == kExtraUnicodeComment) return false;
        if (id == kExtraAes && *aes == nullptr) {
            *aes = p + 4;
            *aes_length = size;
        }
        p += 4 + size;
        length -= 4 + size;
    }
    return length == 0;
}

// A WinZip AES field as libzip takes it: version 1 or 2, vendor "AE", key strength 1 to 3.
bool IsSoundAesField(const std::uint8_t* p, std::size_t length) {
    if (p == nullptr || length != 7) return false;
    std::uint16_t version = Get16(p);
    return (version == 1 || version == 2) && p[2] == 'A' && p[3] == 'E' && p[4] >= 1 && p[4] <= 3;
}

// The tail of a file libzip looks at for the end record: the record, the longest comment, and the
// ZIP64 locator that may stand before the record.
constexpr std::size_t kTailSize = kEndRecordSize + 0xFFFF + kZip64LocatorSize;

// Where the end record starts in `tail` (a file's last bytes, at most kTailSize), when there is
// exactly one end signature in it, room for the record, and no ZIP64 locator before it. With
// several signatures libzip weighs the candidates against each other; such files are left to it.
std::optional<std::size_t> LoneEndRecord(const std::uint8_t* tail, std::size_t size) {
    std::optional<std::size_t> found;
    for (std::size_t at = 0; at + 4 <= size; ++at) {
        const void* p = std::memchr(tail + at, 'P', size - 3 - at);
        if (p == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - tail);
        if (Get32(tail + at) != kEndSignature) continue;
        if (found) return std::nullopt;
        found = at;
    }
    if (!found || *found + kEndRecordSize > size) return std::nullopt;
    if (*found >= kZip64LocatorSize && Get32(tail + *found - kZip64LocatorSize) == kZip64LocatorSignature)
        return std::nullopt;
    return found;
}

std::size_t RecordSize(const std::uint8_t* r) {
    return kCentralRecordSize + Get16(r + 28) + Get16(r + 30) + Get16(r + 32);
}

// Whether the central record at `r`, with `left` bytes of the directory from there, is one this
// reader takes: all of it inside the directory, and nothing libzip would refuse or read otherwise.
bool CheckRecord(const std::uint8_t* r, std::size_t left) {
    if (left < kCentralRecordSize || Get32(r) != kCentralSignature) return false;
    if (RecordSize(r) > left) return false;
    const std::uint16_t flags = Get16(r + 8);
    const std::uint16_t method = Get16(r + 10);
    // Sizes and offsets kept in a ZIP64 field, or an entry on another disk.
    if (Get32(r + 20) == 0xFFFFFFFF || Get32(r + 24) == 0xFFFFFFFF || Get32(r + 42) == 0xFFFFFFFF)
        return false;
    if (Get16(r + 34) != 0) return false;

    const std::size_t name_size = Get16(r + 28);
    const std::size_t extra_size = Get16(r + 30);
    const std::size_t comment_size = Get16(r + 32);
    const std::uint8_t* name = r + kCentralRecordSize;
    const std::uint8_t* extra = name + name_size;
    if (HoldsNul(name, name_size)) return false;  // libzip shows NUL as a space
    if ((flags & kFlagUtf8) && !(IsAscii(name, name_size) && IsAscii(extra + extra_size, comment_size)))
        return false;  // libzip checks such UTF-8 itself, and may refuse the archive
    const std::uint8_t* aes = nullptr;
    std::size_t aes_size = 0;
    if (!CheckExtraFields(extra, extra_size, &aes, &aes_size)) return false;
    return method != kMethodAes || IsSoundAesField(aes, aes_size);
}

}  // namespace

std::optional<ZipDirectory> ZipDirectory::Read(int fd, std::uint64_t file_size) {
    if (file_size < kEndRecordSize) return std::nullopt;

    // The tail libzip searches, and the place of the ZIP64 locator before it.
    const std::uint64_t tail_size = std::min<std::uint64_t>(file_size, kTailSize);
    const std::uint64_t tail_start = file_size - tail_size;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(tail_size));
    if (!ReadAt(fd, tail_start, tail.data(), tail.size())) return std::nullopt;
    std::optional<std::size_t> found = LoneEndRecord(tail.data(), tail.size());
    if (!found) return std::nullopt;
    const std::size_t end_at = *found;

    const std::uint8_t* end = &tail[end_at];
    const std::uint16_t disk = Get16(end + 4);
    const std::uint16_t directory_disk = Get16(end + 6);
    const std::uint16_t entries_here = Get16(end + 8);
    const std::uint16_t entry_count = Get16(end + 10);
    const std::uint32_t directory_size = Get32(end + 12);
    const std::uint32_t directory_offset = Get32(end + 16);
    const std::uint16_t comment_size = Get16(end + 20);
    const std::uint64_t end_offset = tail_start + end_at;

    if (disk != 0 || directory_disk != 0 || entries_here != entry_count) return std::nullopt;
    if (entry_count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        return std::nullopt;
    if (end_at + kEndRecordSize + comment_size != tail.size()) return std::nullopt;
    if (std::uint64_t{directory_offset} + directory_size != end_offset) return std::nullopt;
    if (directory_size > kMaxDirectorySize) return std::nullopt;
    if (std::uint64_t{entry_count} * kCentralRecordSize > directory_size) return std::nullopt;

    ZipDirectory dir;
    dir.file_size_ = file_size;
    void* memory = ::mmap(nullptr, std::max<std::size_t>(directory_size, 1), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    dir.central_ = std::unique_ptr<std::uint8_t[], DirectoryMemoryUnmapper>(
        static_cast<std::uint8_t*>(memory), DirectoryMemoryUnmapper{std::max<std::size_t>(directory_size, 1)});
    if (!ReadAt(fd, directory_offset, dir.central_.get(), directory_size)) return std::nullopt;
    dir.records_.reserve(entry_count);

    std::size_t at = 0;
    while (at < directory_size) {
        if (dir.records_.size() == entry_count) return std::nullopt;
        if (!CheckRecord(dir.central_.get() + at, directory_size - at)) return std::nullopt;
        dir.records_.push_back(static_cast<std::uint32_t>(at));
        at += RecordSize(dir.central_.get() + at);
    }
    if (dir.records_.size() != entry_count) return std::nullopt;
    return dir;
}

void DirectoryMemoryUnmapper::operator()(std::uint8_t* p) const { ::munmap(p, size); }

ZipDirectoryEntry ZipDirectory::entry(std::size_t entry) const {
    const std::uint8_t* r = central_.get() + records_[entry];
    ZipDirectoryEntry e;
    e.name = name(entry);
    e.flags = Get16(r + 8);
    e.method = Get16(r + 10);
    e.crc = Get32(r + 16);
    e.compressed_size = Get32(r + 20);
    e.size = Get32(r + 24);
    e.local_offset = Get32(r + 42);
    e.encrypted = (e.flags & kFlagEncrypted) != 0 || e.method == kMethodAes;
    e.record_size = static_cast<std::uint32_t>(RecordSize(r));
    return e;
}

std::string_view ZipDirectory::name(std::size_t entry) const {
    const std::uint8_t* r = central_.get() + records_[entry];
    return std::string_view(reinterpret_cast<const char*>(r + kCentralRecordSize), Get16(r + 28));
}

bool ZipDirectory::name_is_utf8(std::size_t entry) const {
    return (Get16(central_.get() + records_[entry] + 8) & kFlagUtf8) != 0;
}

std::optional<std::vector<std::uint8_t>> ZipDirectory::SingleEntryArchive(int fd, std::size_t entry,
                                                                          std::uint64_t max_packed) const {
    std::vector<std::optional<std::size_t>> placed;
    std::optional<std::vector<std::uint8_t>> out = ManyEntryArchive(fd, std::span(&entry, 1), max_packed, placed);
    if (!out || !placed[0]) return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> ZipDirectory::ManyEntryArchive(
    int fd, std::span<const std::size_t> entries, std::uint64_t max_packed,
    std::vector<std::optional<std::size_t>>& placed) const {
    placed.assign(entries.size(), std::nullopt);
    if (entries.size() > 0xFFFF) return std::nullopt;

    // The file read in spans, each the local headers and data of entries lying close together,
    // their local name and extra fields taken to be as long as in the central record.
    struct Span {
        std::uint64_t from = 0, to = 0;
        std::size_t at = 0;  // in `read`
        bool read = false;
    };
    constexpr std::size_t kNone = SIZE_MAX;
    std::vector<Span> spans;
    std::vector<std::size_t> span_of(entries.size(), kNone);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] < records_.size()) order.push_back(i);
    auto local_offset = [&](std::size_t i) { return Get32(central_.get() + records_[entries[i]] + 42); };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return local_offset(a) < local_offset(b); });
    for (std::size_t i : order) {
        const ZipDirectoryEntry e = entry(entries[i]);
        if (e.compressed_size > max_packed || std::uint64_t{e.local_offset} + kLocalHeaderSize > file_size_) continue;
        const std::uint8_t* record = central_.get() + records_[entries[i]];
        const std::uint64_t from = e.local_offset;
        const std::uint64_t to = std::min<std::uint64_t>(
            file_size_, from + kLocalHeaderSize + e.name.size() + Get16(record + 30) + e.compressed_size);
        if (spans.empty() || from > spans.back().to + kReadGap || to - spans.back().from > kMaxRead) {
            spans.push_back({from, to});
        } else {
            spans.back().to = std::max(spans.back().to, to);
        }
        span_of[i] = spans.size() - 1;
    }
    std::size_t total = 0;
    for (Span& s : spans) {
        s.at = total;
        total += static_cast<std::size_t>(s.to - s.from);
    }
    std::vector<std::uint8_t> read(total);
    for (Span& s : spans) s.read = ReadAt(fd, s.from, read.data() + s.at, static_cast<std::size_t>(s.to - s.from));

    // Each entry as SingleEntryArchive describes it, the records after them all.
    std::vector<std::uint8_t> out, central;
    std::size_t count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (span_of[i] == kNone || !spans[span_of[i]].read) continue;
        const Span& s = spans[span_of[i]];
        const ZipDirectoryEntry e = entry(entries[i]);
        // Where libzip would find the data: after the local header's own name and extra fields.
        const std::uint8_t* local = read.data() + s.at + (e.local_offset - s.from);
        if (Get32(local) != kLocalSignature) continue;
        const std::uint64_t data_offset =
            std::uint64_t{e.local_offset} + kLocalHeaderSize + Get16(local + 26) + Get16(local + 28);
        if (data_offset > file_size_ || e.compressed_size > file_size_ - data_offset) continue;

        const std::uint8_t* record = central_.get() + records_[entries[i]];
        const std::size_t name_size = e.name.size();
        const std::size_t local_at = out.size();
        if (local_at > UINT32_MAX - kLocalHeaderSize - name_size - e.compressed_size) break;
        const std::uint16_t flags = static_cast<std::uint16_t>(e.flags & ~kFlagDataDescriptor);
        out.resize(local_at + kLocalHeaderSize + name_size + e.compressed_size);
        std::uint8_t* p = out.data() + local_at;
        Put32(p, kLocalSignature);
        std::memcpy(p + 4, record + 6, 2);  // version needed
        Put16(p + 6, flags);
        Put16(p + 8, e.method);
        std::memcpy(p + 10, record + 12, 4);  // time and date
        Put32(p + 14, e.crc);
        Put32(p + 18, e.compressed_size);
        Put32(p + 22, e.size);
        Put16(p + 26, static_cast<std::uint16_t>(name_size));
        Put16(p + 28, 0);
        std::memcpy(p + kLocalHeaderSize, e.name.data(), name_size);
        std::uint8_t* data = p + kLocalHeaderSize + name_size;
        if (data_offset + e.compressed_size <= s.to) {
            std::memcpy(data, read.data() + s.at + (data_offset - s.from), e.compressed_size);
        } else if (!ReadAt(fd, data_offset, data, e.compressed_size)) {
            out.resize(local_at);
            continue;
        }

        const std::size_t record_at = central.size();
        central.insert(central.end(), record, record + e.record_size);
        Put16(central.data() + record_at + 8, flags);
        Put32(central.data() + record_at + 42, static_cast<std::uint32_t>(local_at));
        placed[i] = count++;
    }
    if (count == 0 || out.size() > UINT32_MAX - central.size()) {
        placed.assign(entries.size(), std::nullopt);
        return std::nullopt;
    }

    const std::size_t directory_at = out.size();
    out.insert(out.end(), central.begin(), central.end());
    out.resize(out.size() + kEndRecordSize);
    std::uint8_t* end = out.data() + out.size() - kEndRecordSize;
    Put32(end, kEndSignature);
    Put16(end + 8, static_cast<std::uint16_t>(count));
    Put16(end + 10, static_cast<std::uint16_t>(count));
    Put32(end + 12, static_cast<std::uint32_t>(central.size()));
    Put32(end + 16, static_cast<std::uint32_t>(directory_at));

    // The data or the records may hold what libzip would take for another end record.
    const std::size_t tail_size = std::min(out.size(), kTailSize);
    if (LoneEndRecord(out.data() + out.size() - tail_size, tail_size) != tail_size - kEndRecordSize) {
        placed.assign(entries.size(), std::nullopt);
        return std::nullopt;
    }
    return out;
}

}  // namespace orb::swapper
