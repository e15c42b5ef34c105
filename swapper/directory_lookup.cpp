#include "swapper/directory_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "common/cp437.h"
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

}  // namespace

std::vector<std::string> ListDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return names;
    for (const auto& entry : it) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CaseVariants(const std::vector<std::string>& listing, std::string_view name) {
    std::vector<std::string> found;
    bool exact = false;
    if (IsAscii(name)) {
        for (const std::string& entry : listing) {
            if (entry == name) {
                exact = true;
            } else if (EqualsIgnoreCase(entry, name)) {  // a name with other letters spells other text
                found.push_back(entry);
            }
        }
        if (exact) found.insert(found.begin(), std::string(name));
        return found;
    }

    const std::string key = CaselessNameKey(name, NameEncoding::kCp437);
    const std::string utf8 = NameText(name, NameEncoding::kCp437);
    bool utf8_exact = false;
    for (const std::string& entry : listing) {
        if (entry == name) {
            exact = true;
        } else if (entry == utf8) {
            utf8_exact = true;
        } else if (!IsAscii(entry) && CaselessNameKey(entry, NameEncoding::kUtf8) == key) {
            found.push_back(entry);
        }
    }
    if (utf8_exact) found.insert(found.begin(), utf8);
    if (exact) found.insert(found.begin(), std::string(name));
    return found;
}

std::vector<std::string> CaseVariants(const std::filesystem::path& dir, std::string_view name) {
    return CaseVariants(ListDirectory(dir), name);
}

void DirectoryIndex::Read() {
    if (read_) return;
    read_ = true;
    DIR* dir = ::opendir(dir_.c_str());
    if (dir == nullptr) return;
    readable_ = true;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        Kind kind = Kind::kOther;
        if (entry->d_type == DT_REG || entry->d_type == DT_LNK) kind = Kind::kFileOrLink;
        if (entry->d_type == DT_UNKNOWN) kind = Kind::kUnknown;
        by_key_[EntryKey(name)].push_back(Entry{std::string(name), kind});
    }
    ::closedir(dir);
    for (auto& [key, bucket] : by_key_)
        if (bucket.size() > 1)
            std::sort(bucket.begin(), bucket.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

const DirectoryIndex::Bucket* DirectoryIndex::BucketOf(const std::string& key) const {
    auto it = by_key_.find(key);
    return it == by_key_.end() ? nullptr : &it->second;
}

bool DirectoryIndex::Holds(const std::string& name) const {
    const Bucket* bucket = BucketOf(EntryKey(name));
    return bucket != nullptr &&
           std::any_of(bucket->begin(), bucket->end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> DirectoryIndex::Variants(std::string_view name) {
    Read();
    // An ASCII name's key is ASCII and any other name's is not, so a bucket never mixes the two:
    // a name with other letters than ASCII spells other text. The name's own bytes may be valid
    // UTF-8 of other text, so they are looked up under their own key; its UTF-8 spelling and the
    // other variants share the name's key.
    const std::string exact(name);
    const std::string utf8 = IsAscii(name) ? exact : NameText(name, NameEncoding::kCp437);
    std::vector<std::string> found;
    if (const Bucket* bucket = BucketOf(CaselessNameKey(name, NameEncoding::kCp437)))
        for (const Entry& e : *bucket)
            if (e.name != exact && e.name != utf8) found.push_back(e.name);
    if (utf8 != exact && Holds(utf8)) found.insert(found.begin(), utf8);
    if (Holds(exact)) found.insert(found.begin(), exact);
    return found;
}

std::optional<std::string> DirectoryIndex::Find(std::string_view name) {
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

DirectoryIndex::Kind DirectoryIndex::KindOf(const std::string& name) {
    Read();
    if (const Bucket* bucket = BucketOf(EntryKey(name)))
        for (const Entry& e : *bucket)
            if (e.name == name) return e.kind;
    return Kind::kUnknown;
}

std::vector<std::string> DirectoryIndex::NamesStartingWith(char c) {
    Read();
    std::vector<std::string> names;
    for (const auto& [key, bucket] : by_key_)
        for (const Entry& e : bucket)
            if (e.name[0] == c) names.push_back(e.name);
    return names;
}

void DirectoryIndex::Added(const std::string& name, Kind kind) {
    Read();
    Bucket& bucket = by_key_[EntryKey(name)];
    auto at = std::lower_bound(bucket.begin(), bucket.end(), name,
                               [](const Entry& e, const std::string& n) { return e.name < n; });
    if (at != bucket.end() && at->name == name) {
        at->kind = kind;
    } else {
        bucket.insert(at, Entry{name, kind});
    }
}

void DirectoryIndex::Removed(const std::string& name) {
    Read();
    auto it = by_key_.find(EntryKey(name));
    if (it == by_key_.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return e.name == name; });
    if (it->second.empty()) by_key_.erase(it);
}

}  // namespace orb::swapper
