// Whether the user a program runs as may make files in a directory. Every data file and display
// file is replaced through a temporary file beside it, so writing one needs the right to make,
// rename and remove names in its directory. Looked at without making anything (the access the
// kernel grants the effective user, and the file system's mount flags), so that a report that
// changes nothing may ask as well.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/failure.h"

namespace orb {

// Failure 70 naming `shown` (the directory as the user knows it) and saying what to do, when the
// effective user may not make files in `dir` or it lies on a file system mounted read-only;
// failure 61 when that file system has no room left at all. Nothing when files can be made there,
// and nothing for a directory that is not there (the caller says that in its own words). The
// reason's first sentence is the gist ("not writable by user bbs"), the rest what to do.
std::optional<Failure> CannotMakeFilesIn(const std::filesystem::path& dir, const std::string& shown);

// A directory as messages name it: its absolute path (the process's own for an empty one).
std::string ShownDirectory(const std::filesystem::path& dir);

// The name of user `uid`, or "uid N" when it has none.
std::string UserName(unsigned uid);

}  // namespace orb
