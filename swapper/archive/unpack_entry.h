// A stored or deflated archive entry unpacked with zlib straight from the archive file, by what
// its central record says (a data descriptor after the data is never needed): the packed data
// must unpack to exactly the size declared, the deflate stream must end exactly where the packed
// data does, and the CRC must match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swapper/archive/zip_directory.h"

namespace orb::swapper {

struct UnpackedEntry {
    std::vector<std::uint8_t> bytes;  // when unpacked
    std::string problem;              // else why not, one of entry_refusals.h
};

// Entry `entry` of the archive open on `fd`, `file_size` bytes long: stored or deflated, not
// encrypted, of a size the caller accepts. Never holds more bytes than the entry declares.
UnpackedEntry UnpackEntry(int fd, std::uint64_t file_size, const ZipDirectoryEntry& entry);

}  // namespace orb::swapper
