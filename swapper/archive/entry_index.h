// Archive entries found by file name, folders ignored and letter case too, as DOS archivers and
// the sysops who fed them expect. Names are compared by the text they spell: an entry's name is
// code page 437 unless the entry is flagged UTF-8, and the name looked for is code page 437 (from
// the data files). Built once per run: a hash table of entry numbers that reads the names where
// they already are, so that it costs a few operations and bytes per entry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"

namespace orb::swapper {

// The part of an entry name after its folders; DOS archivers wrote "\" as well as "/".
std::string_view EntryBaseName(std::string_view name);

class EntryIndex {
  public:
    // The full name, folders included, of entry number n (counted from 0 in archive order).
    using NameOf = std::function<std::string_view(std::size_t)>;
    // How entry number n's name is encoded; asked only for names that are not plain ASCII.
    using EncodingOf = std::function<NameEncoding(std::size_t)>;

    EntryIndex() = default;
    // Indexes `count` entries; `name_of` (and `encoding_of`, without which every name is code
    // page 437) is kept and asked again on lookups, so the names it gives must stay as they are.
    // Folders (names ending in a separator) are left out.
    EntryIndex(std::size_t count, NameOf name_of, EncodingOf encoding_of = {});

    // An index with room for `count` entries, `name_of` and `encoding_of` as above, to be filled
    // with Add by a reader that passes over every name anyway.
    static EntryIndex ToFill(std::size_t count, NameOf name_of, EncodingOf encoding_of);
    // Indexes entry number `entry`, whose full name is `name`, of `encoding`; in archive order.
    void Add(std::size_t entry, std::string_view name, NameEncoding encoding);

    // The number of the entry whose file name is `name` (code page 437): among the entries whose
    // file names spell its text, letter case aside, the first in archive order that spells it
    // exactly, else the first of them.
    std::optional<std::size_t> Find(std::string_view name) const;

    std::string_view name(std::size_t entry) const { return name_of_(entry); }
    // The text of entry number n's full name, in UTF-8.
    std::string text(std::size_t entry) const;
    std::size_t size() const { return count_; }

  private:
    template <typename EncodingOfName>
    void Insert(std::size_t entry, std::string_view name, EncodingOfName encoding);
    NameEncoding Encoding(std::size_t entry) const;
    std::uint32_t Tag(std::uint32_t hash) const;

    std::size_t count_ = 0;
    NameOf name_of_;
    EncodingOf encoding_of_;
    // Entry number + 1 in the low entry_bits_ bits and the top bits of the name's hash above them;
    // 0 when free. Open addressing.
    std::vector<std::uint32_t> slots_;
    unsigned entry_bits_ = 0;
};

}  // namespace orb::swapper
