// Rows of the text page as a terminal shows them without a screen library: ANSI colour escapes
// (SGR) and UTF-8 glyphs, for programs that print the page once instead of running the console.
#pragma once

#include <string>

#include "ui/text_page.h"

namespace orb::ui {

// The SGR sequence that selects an attribute's colours: foreground 0-7 as 30-37 and 8-15 as the
// bright 90-97, background 0-7 as 40-47, each PC colour number turned into its ANSI one (PC 1 blue
// is ANSI 4, PC 3 cyan is ANSI 6, ...); the blink bit is ignored. Starts with a reset.
std::string SgrForAttribute(int attr);

// The 80 cells of `row` (1-25): a colour change wherever the attribute changes, every character
// through the code page 437 table, and a reset at the end. A row outside the page is empty.
std::string AnsiRow(const TextPage& page, int row);

}  // namespace orb::ui
