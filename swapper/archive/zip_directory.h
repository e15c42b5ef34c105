// The central directory of a ZIP archive, read here in one go, so that a run pays for a lookup
// table of the archive's entries and not for libzip's full reading of every entry (thousands of
// allocations and date conversions on a large archive). Only plain archives are taken: whatever
// libzip could read differently, or refuse, is refused here too ("cannot index"), and the archive
// is then left to libzip whole. Every offset and length is checked against the file before use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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
    std::uint32_t record_size = 0;  // of its central record
};

// Memory for a central directory, mapped with all its pages at once: a large directory otherwise
// costs a page fault for every 4 KiB the read fills.
struct DirectoryMemoryUnmapper {
    std::size_t size = 0;
    void operator()(std::uint8_t* p) const;
};

class ZipDirectory {
  public:
    // A central directory larger than this is left to libzip.
    static constexpr std::uint64_t kMaxDirectorySize = 64u << 20;

    // The directory of the archive open on `fd`, `file_size` bytes long; nothing when it cannot
    // be indexed here: not a ZIP archive, damaged, or using what this reader leaves to libzip
    // (ZIP64, several disks, more than one end signature in view, a comment not ending the file,
    // counts that do not match the directory, names with NUL, Unicode-path fields, UTF-8 flagged
    // texts that are not plain ASCII, AES fields libzip would refuse).
    static std::optional<ZipDirectory> Read(int fd, std::uint64_t file_size);

    // The names point into the directory's own copy of the central directory.
    ZipDirectory(ZipDirectory&&) = default;
    ZipDirectory& operator=(ZipDirectory&&) = default;
    ZipDirectory(const ZipDirectory&) = delete;
    ZipDirectory& operator=(const ZipDirectory&) = delete;

    std::size_t size() const { return records_.size(); }
    // Entry `entry`'s name and fields, taken from its central record.
    ZipDirectoryEntry entry(std::size_t entry) const;
    std::string_view name(std::size_t entry) const;
    // Whether entry `entry` is flagged as having a UTF-8 name (general-purpose bit 11).
    bool name_is_utf8(std::size_t entry) const;

    // Entry `entry` as an archive of its own: a local header made from the central record (no
    // data descriptor), the packed data as read from the file, the central record and an end
    // record, for libzip to unpack and check as it would in the whole archive. Nothing when the
    // entry's local header or data is not where and what it should be, or its packed size is
    // above `max_packed`: such an entry is left to libzip.
    std::optional<std::vector<std::uint8_t>> SingleEntryArchive(int fd, std::size_t entry,
                                                                std::uint64_t max_packed) const;

    // Entries `entries` in one archive, each as SingleEntryArchive makes it, the local headers
    // and data read in as few reads as they lie close together: for libzip to open once and
    // unpack entry by entry as it would each alone. `placed` gets each one's number in it, or
    // nothing for one SingleEntryArchive refuses; nothing is made when none is left, or when the
    // archive as a whole is not one libzip would read so (each is then to be taken alone).
    std::optional<std::vector<std::uint8_t>> ManyEntryArchive(int fd, std::span<const std::size_t> entries,
                                                              std::uint64_t max_packed,
                                                              std::vector<std::optional<std::size_t>>& placed) const;

  private:
    ZipDirectory() = default;

    std::uint64_t file_size_ = 0;
    // The central directory as read, and where each entry's record starts in it: a few bytes per
    // entry, since on a large archive every page of memory a run touches costs more than the
    // parsing it saves.
    std::unique_ptr<std::uint8_t[], DirectoryMemoryUnmapper> central_;
    std::vector<std::uint32_t> records_;
};

}  // namespace orb::swapper
