// Whose a display file is. The board reads its display files as its own user, so a run as root
// must leave them the board's: a file that replaces another keeps that one's owner, group and
// permission bits, and a new one takes those of the target's display file it stands in for, else
// the Target directory's owner and group with the run's umask. They are taken from the entry
// itself, never through a symbolic link: whoever may write the display directory can make a link
// to any file, and must not so choose whose file root makes. A link lends its own owner and group.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/file_io.h"

namespace orb::swapper {

// The owner, group and mode for a display file modelled on `model` (a name in `target_dir`, or
// empty for none).
FileOwnership OwnershipFor(const std::filesystem::path& target_dir, const std::string& model);

// A line when the display file `name` of `target_dir` did not get the owner or group of `wanted`,
// which were those of `model` (as for OwnershipFor): a run that is not root may give a file only
// itself as owner, and only a group it belongs to. `shown_dir` is the Target Path as shown.
std::optional<std::string> OwnershipShortfall(const std::filesystem::path& target_dir,
                                              const std::string& name, const FileOwnership& wanted,
                                              const std::string& model, const std::string& shown_dir);

}  // namespace orb::swapper
