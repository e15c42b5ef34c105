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
// libzip looks for the ZIP64 end locator just before the end record, and so must this reader.
constexpr std::size_t kZip64LocatorSize = 20;

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodAes = 99;
constexpr std::uint16_t kExtraAes = 0x9901;
// Info-ZIP's Unicode path and comment fields: libzip puts their text in place of the stored name.
constexpr std::uint16_t kExtraUnicodePath = 0x7075;
constexpr std::uint16_t kExtraUnicodeComment = 0x6375;

// Why an archive is left to libzip, for a message.
constexpr std::string_view kZip64 = "it is a ZIP64 archive";
constexpr std::string_view kDisks = "it spans several disks";
constexpr std::string_view kDamaged = "its central directory is damaged";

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
// the entry differently; `aes` gets the first AES field, if any. Empty when so, else why not.
std::string_view CheckExtraFields(const std::uint8_t* p, std::size_t length, const std::uint8_t** aes,
                                  std::size_t* aes_length) {
    *aes = nullptr;
    while (length >= 4) {
        std::uint16_t id = ZipGet16(p);
        std::size_t size = ZipGet16(p + 2);
        if (size > length - 4) return "an entry's extra fields are damaged";
        if (id == kExtraUnicodePath || id == kExtraUnicodeComment)
            return "an entry's name or comment is given again in a Unicode field";
        if (id == kExtraAes && *aes == nullptr) {
            *aes = p + 4;
            *aes_length = size;
        }
        p += 4 + size;
        length -= 4 + size;
    }
    return length == 0 ? std::string_view() : "an entry's extra fields are damaged";
}

// A WinZip AES field as libzip takes it: version 1 or 2, vendor "AE", key strength 1 to 3.
bool IsSoundAesField(const std::uint8_t* p, std::size_t length) {
    if (p == nullptr || length != 7) return false;
    std::uint16_t version = ZipGet16(p);
    return (version == 1 || version == 2) && p[2] == 'A' && p[3] == 'E' && p[4] >= 1 && p[4] <= 3;
}

// The tail of a file libzip looks at for the end record: the record, the longest comment, and the
// ZIP64 locator that may stand before the record.
constexpr std::size_t kTailSize = kEndRecordSize + 0xFFFF + kZip64LocatorSize;

// Where the end record starts in `tail` (a file's last bytes, at most kTailSize), when there is
// exactly one end signature in it, room for the record, and no ZIP64 locator before it. With
// several signatures libzip weighs the candidates against each other; such files are left to it.
std::optional<std::size_t> LoneEndRecord(const std::uint8_t* tail, std::size_t size,
                                         DirectoryRefusal& refusal) {
    std::optional<std::size_t> found;
    for (std::size_t at = 0; at + 4 <= size; ++at) {
        const void* p = std::memchr(tail + at, 'P', size - 3 - at);
        if (p == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - tail);
        if (ZipGet32(tail + at) != kEndSignature) continue;
        if (found) {
            refusal.why = "it holds more than one end record";
            return std::nullopt;
        }
        found = at;
    }
    // libzip looks only where a whole end record fits.
    if (!found || *found + kEndRecordSize > size) {
        refusal.why = "its end record is missing";
        refusal.not_zip = true;
        return std::nullopt;
    }
    if (*found >= kZip64LocatorSize &&
        ZipGet32(tail + *found - kZip64LocatorSize) == kZip64LocatorSignature) {
        refusal.why = kZip64;
        return std::nullopt;
    }
    return found;
}

std::size_t RecordSize(const std::uint8_t* r) {
    return kCentralRecordSize + ZipGet16(r + 28) + ZipGet16(r + 30) + ZipGet16(r + 32);
}

// Whether the central record at `r`, with `left` bytes of the directory from there, is one this
// reader takes: all of it inside the directory, and nothing libzip would refuse or read otherwise.
// Empty when so, else why not.
std::string_view CheckRecord(const std::uint8_t* r, std::size_t left) {
    if (left < kCentralRecordSize || ZipGet32(r) != kCentralSignature) return kDamaged;
    if (RecordSize(r) > left) return kDamaged;
    const std::uint16_t flags = ZipGet16(r + 8);
    const std::uint16_t method = ZipGet16(r + 10);
    // Sizes and offsets kept in a ZIP64 field, or an entry on another disk.
    if (ZipGet32(r + 20) == 0xFFFFFFFF || ZipGet32(r + 24) == 0xFFFFFFFF || ZipGet32(r + 42) == 0xFFFFFFFF)
        return kZip64;
    if (ZipGet16(r + 34) != 0) return kDisks;

    const std::size_t name_size = ZipGet16(r + 28);
    const std::size_t extra_size = ZipGet16(r + 30);
    const std::size_t comment_size = ZipGet16(r + 32);
    const std::uint8_t* name = r + kCentralRecordSize;
    const std::uint8_t* extra = name + name_size;
    if (HoldsNul(name, name_size)) return "an entry's name holds a NUL byte";  // libzip shows it as a space
    // libzip checks such UTF-8 itself, and may refuse the archive.
    if ((flags & kFlagUtf8) && !(IsAscii(name, name_size) && IsAscii(extra + extra_size, comment_size)))
        return "an entry's name or comment is flagged UTF-8";
    const std::uint8_t* aes = nullptr;
    std::size_t aes_size = 0;
    if (std::string_view why = CheckExtraFields(extra, extra_size, &aes, &aes_size); !why.empty()) return why;
    if (method == kMethodAes && !IsSoundAesField(aes, aes_size))
        return "an entry's encryption field is damaged";
    return {};
}

// Memory for a central directory of `size` bytes, with all its pages there before the read
// fills it: a page fault for every 4 KiB costs a large directory more than its parsing. A large
// one gets huge pages where the system gives them, which cost a 20,000-entry archive a third of
// what its 270 small pages do (each is allocated, charged and cleared on its own).
std::unique_ptr<std::uint8_t[], DirectoryMemoryUnmapper> DirectoryMemory(std::size_t size) {
    constexpr std::size_t kHugePage = 2u << 20;
    constexpr std::size_t kHugeFrom = 512u << 10;  // where clearing a whole huge page costs less
    size = std::max<std::size_t>(size, 1);
    if (size < kHugeFrom) {
        void* memory =
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        return {static_cast<std::uint8_t*>(memory), DirectoryMemoryUnmapper{size}};
    }
    // Mapped a huge page larger, and cut down to whole huge pages on a huge page's boundary.
    const std::size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* memory =
        ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    auto* mapped = static_cast<std::uint8_t*>(memory);
    auto* start = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) &
                                                  ~std::uintptr_t{kHugePage - 1});
    if (start > mapped) ::munmap(mapped, static_cast<std::size_t>(start - mapped));
    ::munmap(start + length, static_cast<std::size_t>(mapped + kHugePage - start));
    ::madvise(start, length, MADV_HUGEPAGE);  // refused where huge pages are off: small ones then
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, length, MADV_POPULATE_WRITE);  // refused before Linux 5.14: the read faults them in
#endif
    return {start, DirectoryMemoryUnmapper{length}};
}

}  // namespace

bool ReadArchiveBytes(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = 0;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<ZipDirectory> ZipDirectory::Read(int fd, std::uint64_t file_size, DirectoryRefusal* refusal,
                                               DirectoryNames* names) {
    DirectoryRefusal ignored;
    DirectoryRefusal& refused = refusal != nullptr ? *refusal : ignored;
    refused = {};
    auto refuse = [&](std::string_view why) {
        refused.why = why;
        return std::nullopt;
    };
    auto unreadable = [&] {
        refused.error = errno;
        return refuse("it could not be read whole");
    };
    if (file_size < kEndRecordSize) {
        refused.not_zip = true;
        return refuse("its end record is missing");
    }

    // The tail libzip searches, and the place of the ZIP64 locator before it. A small archive's
    // central directory lies in it too, and is not read again.
    const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(file_size, kTailSize));
    const std::uint64_t tail_start = file_size - tail_size;
    auto tail = DirectoryMemory(tail_size);
    if (!ReadArchiveBytes(fd, tail_start, tail.get(), tail_size)) return unreadable();
    std::optional<std::size_t> found = LoneEndRecord(tail.get(), tail_size, refused);
    if (!found) return std::nullopt;
    const std::size_t end_at = *found;

    const std::uint8_t* end = tail.get() + end_at;
    const std::uint16_t disk = ZipGet16(end + 4);
    const std::uint16_t directory_disk = ZipGet16(end + 6);
    const std::uint16_t entries_here = ZipGet16(end + 8);
    const std::uint16_t entry_count = ZipGet16(end + 10);
    const std::uint32_t directory_size = ZipGet32(end + 12);
    const std::uint32_t directory_offset = ZipGet32(end + 16);
    const std::uint16_t comment_size = ZipGet16(end + 20);
    const std::uint64_t end_offset = tail_start + end_at;

    if (disk != 0 || directory_disk != 0) return refuse(kDisks);
    if (entry_count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        return refuse(kZip64);
    if (entries_here != entry_count) return refuse(kDamaged);
    if (end_at + kEndRecordSize + comment_size != tail_size)
        return refuse("its comment does not end the file");
    if (std::uint64_t{directory_offset} + directory_size != end_offset)
        return refuse("its central directory is not where its end record says");
    if (directory_size > kMaxDirectorySize) return refuse("its central directory is larger than 64 MiB");
    if (std::uint64_t{entry_count} * kCentralRecordSize > directory_size) return refuse(kDamaged);

    ZipDirectory dir;
    dir.file_size_ = file_size;
    // Where the directory starts in the memory kept: the tail's, or its own.
    std::size_t base = 0;
    if (directory_offset >= tail_start) {
        base = static_cast<std::size_t>(directory_offset - tail_start);
        dir.central_ = std::move(tail);
    } else {
        dir.central_ = DirectoryMemory(directory_size);
        if (!ReadArchiveBytes(fd, directory_offset, dir.central_.get(), directory_size)) return unreadable();
    }
    const std::uint8_t* directory = dir.central_.get() + base;
    dir.records_.reserve(entry_count);
    if (names != nullptr) names->Begin(entry_count);

    std::size_t at = 0;
    while (at < directory_size) {
        if (dir.records_.size() == entry_count) return refuse(kDamaged);
        if (std::string_view why = CheckRecord(directory + at, directory_size - at); !why.empty())
            return refuse(why);
        const std::uint8_t* r = directory + at;
        if (names != nullptr)
            names->Add(
                dir.records_.size(),
                std::string_view(reinterpret_cast<const char*>(r + kCentralRecordSize), ZipGet16(r + 28)),
                (ZipGet16(r + 8) & kFlagUtf8) != 0);
        dir.records_.push_back(static_cast<std::uint32_t>(base + at));
        at += RecordSize(r);
    }
    if (dir.records_.size() != entry_count) return refuse(kDamaged);
    return dir;
}

void DirectoryMemoryUnmapper::operator()(std::uint8_t* p) const {
    ::munmap(p, size);
}

ZipDirectoryEntry ZipDirectory::entry(std::size_t entry) const {
    const std::uint8_t* r = central_.get() + records_[entry];
    ZipDirectoryEntry e;
    e.name = name(entry);
    e.flags = ZipGet16(r + 8);
    e.method = ZipGet16(r + 10);
    e.crc = ZipGet32(r + 16);
    e.compressed_size = ZipGet32(r + 20);
    e.size = ZipGet32(r + 24);
    e.local_offset = ZipGet32(r + 42);
    e.encrypted = (e.flags & kFlagEncrypted) != 0 || e.method == kMethodAes;
    return e;
}

std::string_view ZipDirectory::name(std::size_t entry) const {
    const std::uint8_t* r = central_.get() + records_[entry];
    return std::string_view(reinterpret_cast<const char*>(r + kCentralRecordSize), ZipGet16(r + 28));
}

bool ZipDirectory::name_is_utf8(std::size_t entry) const {
    return (ZipGet16(central_.get() + records_[entry] + 8) & kFlagUtf8) != 0;
}

}  // namespace orb::swapper
