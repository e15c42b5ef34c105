// File names that come out of the data files: screen titles, target names, file types. They are
// code page 437 bytes and are only ever used as names inside the Source and Target directories.
#pragma once

#include <string>
#include <string_view>

namespace orb::swapper {

// True for a name that stays inside its directory and shows in it: not empty, not beginning with
// "." (so neither "." nor ".." nor a hidden name), no "/" or "\", no control characters (codes
// 0-31 and 127).
bool IsPlainFileName(std::string_view name);

// The file type of a screen: its last three characters, upper-cased (the whole name when shorter).
std::string ScreenFileType(std::string_view title);

// The name with control characters shown as "^X" and nothing that could reach a terminal as an
// escape sequence, for messages about names that were refused.
std::string Printable(std::string_view name);

}  // namespace orb::swapper
