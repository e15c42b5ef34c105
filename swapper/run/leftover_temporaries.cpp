#include "swapper/run/leftover_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "common/cp437.h"
#include "common/file_io.h"
#include "common/utilities.h"
#include "swapper/archive/directory_lookup.h"

namespace orb::swapper {
namespace {

constexpr std::time_t kInProgress = 60;  // seconds

}  // namespace

bool IsTemporaryFor(const std::string& file_name, const std::string& name) {
    const std::size_t suffix = kTemporaryMarker.size() + 6;
    if (name.empty() || file_name.size() < 1 + suffix || file_name[0] != '.') return false;
    const std::size_t marker = file_name.size() - suffix;
    if (std::string_view(file_name).substr(marker, kTemporaryMarker.size()) != kTemporaryMarker) return false;
    for (std::size_t i = file_name.size() - 6; i < file_name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(file_name[i]))) return false;
    // The file it stands for is named as the file system spells `name` (code page 437, from the
    // data files): the same text, letter case aside.
    const std::string_view of = std::string_view(file_name).substr(1, marker - 1);
    if (IsAscii(of) && IsAscii(name)) return EqualsIgnoreCase(of, name);
    return CaselessNameKey(of, NameEncoding::kUtf8) == CaselessNameKey(name, NameEncoding::kCp437);
}

int RemoveLeftoverTemporaries(const std::filesystem::path& dir, const std::vector<std::string>& names,
                              std::time_t now) {
    DirectoryIndex index(dir);
    return RemoveLeftoverTemporaries(index, names, now);
}

int RemoveLeftoverTemporaries(const DirectoryIndex& dir, const std::vector<std::string>& names, std::time_t now) {
    int removed = 0;
    for (const std::string& file_name : dir.NamesStartingWith('.')) {
        bool ours = false;
        for (const std::string& name : names) ours = ours || IsTemporaryFor(file_name, name);
        if (!ours) continue;
        const std::filesystem::path file = dir.dir() / file_name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::time_t age = now - st.st_mtime;
        if (age <= kInProgress && age >= -kInProgress) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace orb::swapper
