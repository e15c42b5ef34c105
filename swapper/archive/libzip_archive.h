// An archive read whole by libzip: one the reader here leaves to it, or whose entry of another
// method than store and deflate it unpacks. Its entries are numbered as the central directory
// lists them, as the reader here numbers them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "swapper/archive/libzip_library.h"
#include "swapper/archive/unpack_entry.h"

namespace orb::swapper {

class LibzipArchive {
  public:
    // Opens the archive open on `fd` (libzip reads a copy of the descriptor), with `libzip`, which
    // must outlive it. A file libzip cannot read is a platform failure naming `file`.
    LibzipArchive(const Libzip& libzip, int fd, const std::string& file);
    ~LibzipArchive();
    LibzipArchive(const LibzipArchive&) = delete;
    LibzipArchive& operator=(const LibzipArchive&) = delete;

    std::size_t size() const { return count_; }
    // Entry `entry`'s full name as stored.
    std::string_view name(std::size_t entry) const;
    // Whether libzip takes entry `entry`'s name as stored: flagged UTF-8, or plain ASCII.
    bool name_is_utf8(std::size_t entry) const;

    // Entry `entry` unpacked, or why not (one of entry_refusals.h): refused when it is encrypted,
    // packed with a method libzip cannot unpack, or larger than `max_size`, declared or unpacked.
    UnpackedEntry Unpack(std::size_t entry, std::uint64_t max_size) const;

  private:
    const Libzip& zip_;
    zip_t* archive_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace orb::swapper
