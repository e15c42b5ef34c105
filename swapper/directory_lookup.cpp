#include "swapper/directory_lookup.h"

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

std::optional<std::string> DirectoryIndex::Find(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (EntryExists(dir_ / std::string(name))) return std::string(name);
    const bool ascii = IsAscii(name);
    if (!ascii) {
        std::string utf8 = NameText(name, NameEncoding::kCp437);
        if (EntryExists(dir_ / utf8)) return utf8;
    }
    if (!listed_) {
        listed_ = true;
        for (std::string& entry : ListDirectory(dir_)) {
            std::string key = IsAscii(entry) ? ToUpper(entry) : CaselessNameKey(entry, NameEncoding::kUtf8);
            by_key_.try_emplace(std::move(key), std::move(entry));
        }
    }
    auto it = by_key_.find(ascii ? ToUpper(name) : CaselessNameKey(name, NameEncoding::kCp437));
    if (it == by_key_.end()) return std::nullopt;
    return it->second;
}

}  // namespace orb::swapper
