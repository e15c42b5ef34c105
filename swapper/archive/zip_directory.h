// The central directory of a ZIP archive, read here in one go: a lookup table of the archive's
// entries for a few bytes each, where libzip would make thousands of allocations and date
// conversions on a large archive. Only plain archives are taken: whatever libzip would read
// differently, or refuse, is left to it (the archive is then libzip's whole), so that an archive
// lists the same entries whichever reads it. Every offset and length is checked against the file
// before use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orb::swapper {

struct ZipDirectoryEntry {
    std::string_view name;     // the full name as stored, folders included
    std::uint16_t method = 0;  // as stored: 99 for an AES-encrypted entry
    std::uint16_t flags = 0;   // the general-purpose bit flags
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t size = 0;
    std::uint32_t local_offset = 0;  // where the entry's local header starts
    bool encrypted = false;
};

// Memory for a central directory, mapped with all its pages at once: a large directory otherwise
// costs a page fault for every 4 KiB the read fills.
struct DirectoryMemoryUnmapper {
    std::size_t size = 0;
    void operator()(std::uint8_t* p) const;
};

// Why the reader did not take an archive.
struct DirectoryRefusal {
    // A few words for a message ("it is a ZIP64 archive").
    std::string_view why;
    // No end record at all: not a ZIP archive for any reader, libzip included.
    bool not_zip = false;
    // The system's error when the file could not be read; 0 otherwise.
    int error = 0;
};

// For a caller that indexes the names: told of them as the reader passes over them, while they
// are in the cache. Of an archive the reader does not take, it may have been told of some.
class DirectoryNames {
  public:
    // First, the number of entries.
    virtual void Begin(std::size_t count) = 0;
    // Then each entry's number (from 0, in archive order), full name and UTF-8 flag.
    virtual void Add(std::size_t entry, std::string_view name, bool utf8) = 0;

  protected:
    ~DirectoryNames() = default;
};

class ZipDirectory {
  public:
    // A central directory larger than this is left to libzip.
    static constexpr std::uint64_t kMaxDirectorySize = 64u << 20;

    // The directory of the archive open on `fd`, `file_size` bytes long; nothing when it is not
    // taken here, with `refusal` (when given) saying why: not a ZIP archive, damaged, or using
    // what this reader leaves to libzip (ZIP64, several disks, more than one end signature in
    // view, a comment not ending the file, counts that do not match the directory, names with NUL,
    // Unicode-path fields, UTF-8 flagged texts that are not plain ASCII, AES fields libzip would
    // refuse). `names`, when given, is told of every entry's name as its record is read.
    static std::optional<ZipDirectory> Read(int fd, std::uint64_t file_size,
                                            DirectoryRefusal* refusal = nullptr,
                                            DirectoryNames* names = nullptr);

    // The names point into the directory's own copy of the central directory.
    ZipDirectory(ZipDirectory&&) = default;
    ZipDirectory& operator=(ZipDirectory&&) = default;
    ZipDirectory(const ZipDirectory&) = delete;
    ZipDirectory& operator=(const ZipDirectory&) = delete;

    std::size_t size() const { return records_.size(); }
    std::uint64_t file_size() const { return file_size_; }
    // Entry `entry`'s name and fields, taken from its central record.
    ZipDirectoryEntry entry(std::size_t entry) const;
    std::string_view name(std::size_t entry) const;
    // Whether entry `entry` is flagged as having a UTF-8 name (general-purpose bit 11).
    bool name_is_utf8(std::size_t entry) const;

  private:
    ZipDirectory() = default;

    std::uint64_t file_size_ = 0;
    // The central directory as read (a small archive's within the file's tail read for the end
    // record), and where each entry's record starts in that memory: a few bytes per
    // entry, since on a large archive every page of memory a run touches costs more than the
    // parsing it saves.
    std::unique_ptr<std::uint8_t[], DirectoryMemoryUnmapper> central_;
    std::vector<std::uint32_t> records_;
};

// Exactly `length` bytes of `fd` at `offset`, or false: errno then holds the system's error, or 0
// when the file ended first.
bool ReadArchiveBytes(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t length);

inline std::uint16_t ZipGet16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ZipGet32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(ZipGet16(p)) | (static_cast<std::uint32_t>(ZipGet16(p + 2)) << 16);
}

}  // namespace orb::swapper
