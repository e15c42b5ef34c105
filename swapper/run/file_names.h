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

// Text of the data files (code page 437: a name, a title) as the run's lines and reports show it:
// in UTF-8, with control characters shown as "^X" and nothing that could reach a terminal as an
// escape sequence. The lines are UTF-8 throughout.
std::string Printable(std::string_view cp437);

// The same for a name or path as the file system spells it (UTF-8, or the code page 437 bytes of a
// file carried over from DOS), or for text already made UTF-8.
std::string PrintableName(std::string_view name);

}  // namespace orb::swapper
