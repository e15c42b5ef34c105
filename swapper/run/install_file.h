// Putting a display file in place so that the BBS never sees half of it: the new file is written
// beside its final place under a hidden temporary name and swapped in for the one it replaces
// once complete. It is not flushed to disk file by file: like a copy, a display file is only as
// durable as the file system makes it, and the next run makes it again; what the swap guarantees
// is that no reader ever finds it missing or half written. A file that replaces another keeps
// that one's permission bits and, where the user may set it, its group, so a BBS running as
// another user keeps its access.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/file_io.h"

namespace orb::swapper {

// The destination becomes a copy of `bytes`.
void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes);
// The same, the file given `ownership` (display_owner.h).
void InstallBytes(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                  const FileOwnership& ownership);

}  // namespace orb::swapper
