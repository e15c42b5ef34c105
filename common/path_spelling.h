// Paths in the data files are code page 437, as the DOS files hold them; the file system spells
// them in UTF-8. Where a stored path meets the file system it is spelled so, except where its
// bytes as stored name an existing directory that its UTF-8 spelling does not: bytes that are
// UTF-8 already (an earlier orbent --init stored the display directory so) and a directory carried
// over from DOS under its code page 437 bytes keep working.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orb {

// The directory that `stored` (a stored path with "/" separators) names, spelled as the file
// system has it, `working_dir` being where a relative one starts (the process's own when empty):
// the stored bytes when they are UTF-8 and name an existing directory; else the UTF-8 spelling
// when that names one; else the stored bytes when they name one; else the UTF-8 spelling. A plain
// ASCII path is the same in every spelling.
std::string DirectoryOnDisk(std::string_view stored, const std::filesystem::path& working_dir);

// True when `stored` is UTF-8 beyond plain ASCII and names an existing directory as it stands:
// a path that an earlier orbent --init stored so.
bool IsUtf8DirectoryAsStored(std::string_view stored, const std::filesystem::path& working_dir);

}  // namespace orb
