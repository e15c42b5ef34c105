// Temporary files that a run or a save stopped half-way (killed, or the power gone) left beside
// the file it was replacing. A new file is written under a hidden name that carries the programs'
// marker (".NAME.~orbent~" and six letters or digits, common/file_io.h) in the same directory and
// put in NAME's place once complete (a display file it replaces stands under the temporary name
// for the moment before it is deleted), so such a file is never a display or a data file, and
// nothing ever reads it; it only takes room. A hidden file without the marker is the sysop's
// (".SWAP.DAT.before"), whatever it looks like, and stays.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "swapper/archive/directory_lookup.h"

namespace orb::swapper {

// True for a temporary name of `name` (in any letter case) as the programs make them.
bool IsTemporaryFor(const std::string& file_name, const std::string& name);

// Removes from `dir` the temporary files of the files `names` whose last change is more than a
// minute away from `now`: one that recent may belong to a save going on at this moment (the
// configuration program saving SWAP.DAT). Returns how many were removed; a file that cannot be
// removed is left, silently (it does no harm).
int RemoveLeftoverTemporaries(const std::filesystem::path& dir, const std::vector<std::string>& names,
                              std::time_t now);
// The same in a directory the run has read already.
int RemoveLeftoverTemporaries(const DirectoryIndex& dir, const std::vector<std::string>& names, std::time_t now);

}  // namespace orb::swapper
