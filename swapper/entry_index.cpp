#include "swapper/entry_index.h"

#include <bit>
#include <stdexcept>

#include "common/utilities.h"

namespace orb::swapper {
namespace {

// FNV-1a of the name with a-z upper-cased (as ToUpper does): names that differ only in case
// share a chain. Written out here, since it runs over every name of the archive.
std::uint32_t HashIgnoringCase(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
        hash ^= u;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

std::string_view EntryBaseName(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] != '/' && name[start - 1] != '\\') --start;
    return name.substr(start);
}

EntryIndex::EntryIndex(std::size_t count, NameOf name_of) : count_(count), name_of_(std::move(name_of)) {
    if (count >= UINT32_MAX / 2) throw std::length_error("too many archive entries");
    // At most three quarters full, so that a chain stays short.
    slots_.resize(std::bit_ceil(count + count / 3 + 1));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t entry = 0; entry < count; ++entry) {
        std::string_view base = EntryBaseName(name_of_(entry));
        if (base.empty()) continue;  // a folder
        std::size_t at = HashIgnoringCase(base) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = static_cast<std::uint32_t>(entry + 1);
    }
}

std::optional<std::size_t> EntryIndex::Find(std::string_view name) const {
    if (slots_.empty() || name.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    std::optional<std::size_t> first, exact;
    // Every entry of the same file name lies in the one run of used slots that starts here.
    for (std::size_t at = HashIgnoringCase(name) & mask; slots_[at] != 0; at = (at + 1) & mask) {
        std::size_t entry = slots_[at] - 1;
        std::string_view base = EntryBaseName(name_of_(entry));
        if (!EqualsIgnoreCase(base, name)) continue;
        if (!first || entry < *first) first = entry;
        if (base == name && (!exact || entry < *exact)) exact = entry;
    }
    return exact ? exact : first;
}

}  // namespace orb::swapper
