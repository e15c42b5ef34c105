#include "swapper/archive/entry_index.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "common/utilities.h"

namespace orb::swapper {
namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// The eight bytes of `w` with a-z upper-cased (as ToUpper does) and every other byte as it is,
// all at once. No byte's sum carries into the next: each stays below 0x100.
std::uint64_t UpperCased(std::uint64_t w) {
    const std::uint64_t low7 = w & (kEveryByte * 0x7F);
    const std::uint64_t from_a = low7 + kEveryByte * (0x80 - 'a');      // top bit: at least 'a'
    const std::uint64_t past_z = low7 + kEveryByte * (0x80 - 'z' - 1);  // top bit: above 'z'
    const std::uint64_t lower = from_a & ~past_z & ~w & (kEveryByte * 0x80);
    return w ^ (lower >> 2);  // 0x80 >> 2 is the case bit, 0x20
}

std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ UpperCased(word)) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

// A hash of the name with a-z upper-cased, so that names differing only in case share a chain.
// It takes the name eight bytes at a time, since it runs over every name of the archive; the
// last eight bytes are taken whole even when they overlap the word before. `high_bits` gets
// whether any byte is 128 or above, in the same pass.
std::uint32_t HashIgnoringCase(std::string_view name, bool& high_bits) {
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t hash = n * 0x9E3779B97F4A7C15ull;
    std::uint64_t seen = 0;
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            const std::uint64_t word = Load8(p + at);
            seen |= word;
            hash = Mix(hash, word);
        }
        seen |= Load8(p + n - 8);
        hash = Mix(hash, Load8(p + n - 8));
    } else {
        std::uint64_t word = 0;
        for (std::size_t at = 0; at < n; ++at)
            word |= std::uint64_t{static_cast<unsigned char>(p[at])} << (8 * at);
        seen = word;
        hash = Mix(hash, word);
    }
    high_bits = (seen & (kEveryByte * 0x80)) != 0;
    // The table uses the low bits: mix the high ones down into them.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

// The hash of a name by the text it spells: an ASCII name is hashed as it stands, any other by its
// caseless key, which hashes the same way (its ASCII letters are capitals already). The encoding is
// asked for only then.
template <typename EncodingOfName>
std::uint32_t HashOfText(std::string_view name, EncodingOfName encoding) {
    bool high_bits = false;
    const std::uint32_t hash = HashIgnoringCase(name, high_bits);
    if (!high_bits) return hash;
    return HashIgnoringCase(CaselessNameKey(name, encoding()), high_bits);
}

}  // namespace

std::string_view EntryBaseName(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] != '/' && name[start - 1] != '\\') --start;
    return name.substr(start);
}

EntryIndex EntryIndex::ToFill(std::size_t count, NameOf name_of, EncodingOf encoding_of) {
    if (count >= UINT32_MAX / 2) throw std::length_error("too many archive entries");
    EntryIndex index;
    index.count_ = count;
    index.name_of_ = std::move(name_of);
    index.encoding_of_ = std::move(encoding_of);
    // At most three quarters full, so that a chain stays short.
    index.slots_.resize(std::bit_ceil(count + count / 3 + 1));
    index.entry_bits_ = static_cast<unsigned>(std::bit_width(count));
    return index;
}

EntryIndex::EntryIndex(std::size_t count, NameOf name_of, EncodingOf encoding_of)
    : EntryIndex(ToFill(count, std::move(name_of), std::move(encoding_of))) {
    for (std::size_t entry = 0; entry < count; ++entry)
        Insert(entry, name_of_(entry), [&] { return Encoding(entry); });
}

void EntryIndex::Add(std::size_t entry, std::string_view name, NameEncoding encoding) {
    Insert(entry, name, [encoding] { return encoding; });
}

template <typename EncodingOfName>
void EntryIndex::Insert(std::size_t entry, std::string_view name, EncodingOfName encoding) {
    std::string_view base = EntryBaseName(name);
    if (base.empty()) return;  // a folder
    const std::uint32_t hash = HashOfText(base, encoding);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = Tag(hash) | static_cast<std::uint32_t>(entry + 1);
}

std::uint32_t EntryIndex::Tag(std::uint32_t hash) const {
    // The hash's top bits, above those of the entry number (the table's place comes from the low ones).
    return entry_bits_ >= 32 ? 0 : (hash >> entry_bits_) << entry_bits_;
}

std::optional<std::size_t> EntryIndex::Find(std::string_view name) const {
    if (slots_.empty() || name.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    const bool ascii = IsAscii(name);
    std::string key, text;  // of a name that is not ASCII
    if (!ascii) {
        key = CaselessNameKey(name, NameEncoding::kCp437);
        text = NameText(name, NameEncoding::kCp437);
    }
    std::optional<std::size_t> first, exact;
    const std::uint32_t hash = HashOfText(name, [] { return NameEncoding::kCp437; });
    const std::uint32_t tag = Tag(hash);
    const std::uint32_t entry_mask = ~Tag(UINT32_MAX);
    // Every entry of the same file name lies in the one run of used slots that starts here; only
    // those of the same tag are read, since every name read is a cache miss on a large archive.
    for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
        if ((slots_[at] & ~entry_mask) != tag) continue;
        std::size_t entry = (slots_[at] & entry_mask) - 1;
        std::string_view base = EntryBaseName(name_of_(entry));
        bool same_text;
        if (ascii) {
            // Text with other letters than ASCII is never the same.
            if (!EqualsIgnoreCase(base, name)) continue;
            same_text = base == name;
        } else {
            if (IsAscii(base)) continue;
            const NameEncoding encoding = Encoding(entry);
            if (CaselessNameKey(base, encoding) != key) continue;
            same_text = NameText(base, encoding) == text;
        }
        if (!first || entry < *first) first = entry;
        if (same_text && (!exact || entry < *exact)) exact = entry;
    }
    return exact ? exact : first;
}

std::string EntryIndex::text(std::size_t entry) const {
    const std::string_view full = name(entry);
    return IsAscii(full) ? std::string(full) : NameText(full, Encoding(entry));
}

NameEncoding EntryIndex::Encoding(std::size_t entry) const {
    return encoding_of_ ? encoding_of_(entry) : NameEncoding::kCp437;
}

}  // namespace orb::swapper
