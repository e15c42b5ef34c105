// Archive entries found by file name, folders ignored and letter case too, as DOS archivers and
// the sysops who fed them expect. Built once per run: a hash table of entry numbers that reads
// the names where they already are, so that it costs a few operations and bytes per entry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace orb::swapper {

// The part of an entry name after its folders; DOS archivers wrote "\" as well as "/".
std::string_view EntryBaseName(std::string_view name);

class EntryIndex {
  public:
    // The full name, folders included, of entry number n (counted from 0 in archive order).
    using NameOf = std::function<std::string_view(std::size_t)>;

    EntryIndex() = default;
    // Indexes `count` entries; `name_of` is kept and asked again on lookups, so the names it
    // gives must stay as they are. Folders (names ending in a separator) are left out.
    EntryIndex(std::size_t count, NameOf name_of);

    // The number of the entry whose file name is `name`: among the entries whose file names
    // differ from it at most in case, the first in archive order with exactly that name, else
    // the first of them.
    std::optional<std::size_t> Find(std::string_view name) const;

    std::string_view name(std::size_t entry) const { return name_of_(entry); }
    std::size_t size() const { return count_; }

  private:
    std::size_t count_ = 0;
    NameOf name_of_;
    std::vector<std::uint32_t> slots_;  // entry number + 1, 0 when free; open addressing
};

}  // namespace orb::swapper
