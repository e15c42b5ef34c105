#include "swapper/archive/directory_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/utilities.h"

namespace orb::swapper {
namespace {

bool EntryExists(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

// The key a name in the directory is kept under: its text (read as UTF-8, else as code page 437)
// with every letter a capital.
std::string EntryKey(std::string_view name) { return CaselessNameKey(name, NameEncoding::kUtf8); }

// FNV-1a of a caseless key; of an ASCII name, the same as of its key, without making the key.
// `ascii`, when given, is told whether the text is ASCII. Every name in a big folder passes
// through here once per run, so the letters are raised here rather than by a call each.
std::uint32_t KeyHash(std::string_view text, bool* ascii = nullptr) {
    std::uint32_t hash = 2166136261u;
    unsigned char any = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        any |= byte;
        hash = (hash ^ (byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte)) * 16777619u;
    }
    if (ascii != nullptr) *ascii = any < 0x80;
    return hash;
}

}  // namespace

void DirectoryIndex::Read() const {
    if (read_) return;
    read_ = true;
    DIR* dir = ::opendir(dir_.c_str());
    if (dir == nullptr) return;
    readable_ = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        Kind kind = Kind::kOther;
        if (entry->d_type == DT_REG || entry->d_type == DT_LNK) kind = Kind::kFileOrLink;
        if (entry->d_type == DT_UNKNOWN) kind = Kind::kUnknown;
        Insert(name, kind);
    }
    // A listing cut short would miss names: the run stops rather than go on with it.
    const int err = errno;
    ::closedir(dir);
    if (err != 0) throw FailureFromErrno(err, dir_.string());
}

void DirectoryIndex::Insert(std::string_view name, Kind kind) const {
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
        // Kept at most three quarters full, so that a chain stays short.
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = entries_[i].hash & mask;
            while (slots_[at] != 0) at = (at + 1) & mask;
            slots_[at] = static_cast<std::uint32_t>(i + 1);
        }
    }
    bool ascii = true;
    std::uint32_t hash = KeyHash(name, &ascii);
    if (!ascii) hash = KeyHash(EntryKey(name));
    entries_.push_back(
        Entry{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint16_t>(name.size()), kind, hash});
    names_ += name;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(entries_.size());
}

template <typename F>
void DirectoryIndex::ForEachWithKey(const std::string& key, F f) const {
    if (slots_.empty()) return;
    const bool ascii_key = IsAscii(key);
    const std::uint32_t hash = KeyHash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const Entry& e = entries_[slots_[at] - 1];
        if (e.hash != hash) continue;
        const std::string_view name = NameOf(e);
        // An ASCII name's key is ASCII and any other name's is not: a name with other letters
        // than ASCII spells other text.
        const bool same = IsAscii(name) ? ascii_key && EqualsIgnoreCase(name, key)
                                        : !ascii_key && EntryKey(name) == key;
        if (same) f(e);
    }
}

const DirectoryIndex::Entry* DirectoryIndex::Locate(std::string_view name) const {
    Read();
    const Entry* found = nullptr;
    ForEachWithKey(EntryKey(name), [&](const Entry& e) {
        if (NameOf(e) == name) found = &e;
    });
    return found;
}

std::vector<std::string> DirectoryIndex::Variants(std::string_view name) const {
    Read();
    // The name's own bytes may be valid UTF-8 of other text, so they are looked up under their
    // own key; its UTF-8 spelling and the other variants share the name's key.
    const std::string exact(name);
    const std::string utf8 = IsAscii(name) ? exact : NameText(name, NameEncoding::kCp437);
    std::vector<std::string_view> others;
    ForEachWithKey(CaselessNameKey(name, NameEncoding::kCp437), [&](const Entry& e) {
        const std::string_view n = NameOf(e);
        if (n != exact && n != utf8) others.push_back(n);
    });
    std::sort(others.begin(), others.end());
    std::vector<std::string> found;
    if (Locate(exact) != nullptr) found.push_back(exact);
    if (utf8 != exact && Locate(utf8) != nullptr) found.push_back(utf8);
    found.insert(found.end(), others.begin(), others.end());
    return found;
}

std::optional<std::string> DirectoryIndex::Find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    if (!read_ || !readable_) {
        if (EntryExists(dir_ / std::string(name))) return std::string(name);
        if (!IsAscii(name)) {
            std::string utf8 = NameText(name, NameEncoding::kCp437);
            if (EntryExists(dir_ / utf8)) return utf8;
        }
    }
    std::vector<std::string> variants = Variants(name);
    if (variants.empty()) return std::nullopt;
    return std::move(variants.front());
}

DirectoryIndex::Kind DirectoryIndex::KindOf(std::string_view name) const {
    const Entry* e = Locate(name);
    return e != nullptr ? e->kind : Kind::kUnknown;
}

std::vector<std::string> DirectoryIndex::NamesStartingWith(char c) const {
    Read();
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (names_[e.at] == c) names.emplace_back(NameOf(e));
    return names;
}

}  // namespace orb::swapper
