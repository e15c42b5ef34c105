// Report lines that fit an 80-column terminal or log: long text is broken at its spaces onto
// continuation lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orb::swapper {

inline constexpr std::size_t kLineColumns = 80;

// The columns a line of UTF-8 text takes: one per character.
std::size_t Columns(std::string_view utf8);

// `text` (UTF-8) broken at spaces into lines of at most `width` columns, the first one as it
// starts and every further one after `indent` blanks; text that fits is one line as it is. A word
// wider than its line (a long path) is left whole, so that it can still be copied.
std::vector<std::string> WrapLine(std::string_view text, std::size_t indent,
                                  std::size_t width = kLineColumns);

}  // namespace orb::swapper
