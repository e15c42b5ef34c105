// The swapper's three-row banner: a cyan band with a light-blue single frame and the title line.
#pragma once

#include <string>

#include "ui/text_page.h"

namespace orb::swapper {

inline constexpr const char* kProgramName = "orbent";
inline constexpr const char* kVersion = "4.0";

// " " + title (7) + " v" + version (3) + 30 blanks + the three credit texts (13, 4, 12).
std::string BannerTitleLine();

// The banner drawn on rows 1-3 of `page`.
void DrawBanner(ui::TextPage& page);

// The banner as one plain line, for output that is not a terminal.
std::string BannerPlainLine();

}  // namespace orb::swapper
