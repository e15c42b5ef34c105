#include "swapper/directory_lookup.h"

#include <sys/stat.h>

#include <algorithm>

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
    for (const std::string& entry : listing) {
        if (entry == name) {
            exact = true;
        } else if (EqualsIgnoreCase(entry, name)) {
            found.push_back(entry);
        }
    }
    if (exact) found.insert(found.begin(), std::string(name));
    return found;
}

std::vector<std::string> CaseVariants(const std::filesystem::path& dir, std::string_view name) {
    return CaseVariants(ListDirectory(dir), name);
}

std::optional<std::string> DirectoryIndex::Find(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (EntryExists(dir_ / std::string(name))) return std::string(name);
    if (!listed_) {
        listed_ = true;
        for (std::string& entry : ListDirectory(dir_))
            by_upper_.try_emplace(ToUpper(entry), std::move(entry));
    }
    auto it = by_upper_.find(ToUpper(name));
    if (it == by_upper_.end()) return std::nullopt;
    return it->second;
}

}  // namespace orb::swapper
