#include "common/starter_kit.h"

#include <system_error>

#include "common/data_files.h"

#ifndef ORBENT_INSTALLED_KIT
#define ORBENT_INSTALLED_KIT "/usr/local/share/orbent"
#endif

namespace orb {

std::vector<std::filesystem::path> StarterKitCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    // An unreadable link sets ec instead of throwing, and then only the installed folder is
    // listed.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.has_parent_path())
        candidates.push_back((self.parent_path() / ".." / "share" / "orbent").lexically_normal());
    std::filesystem::path installed = ORBENT_INSTALLED_KIT;
    // With the default prefix, a program in /usr/local/bin yields this same folder, so it is
    // listed once.
    if (candidates.empty() || candidates.front() != installed) candidates.push_back(installed);
    return candidates;
}

std::filesystem::path KitFolder(const std::filesystem::path& kit, const Board& board) {
    return *board.kit == '\0' ? kit : kit / board.kit;
}

std::optional<std::filesystem::path> FindStarterKit(const Board& board) {
    for (const std::filesystem::path& dir : StarterKitCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(KitFolder(dir, board) / kHolidaysFile, ec))
            return KitFolder(dir, board);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindStarterKit() {
    return FindStarterKit(DefaultBoard());
}

}  // namespace orb
