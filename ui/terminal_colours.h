// The page's colours on the terminal: a curses colour pair for every foreground and background of
// a DOS attribute; the bright foregrounds as colours 8-15 where the terminal has sixteen and as
// bold where it has eight; the monochrome look where it has too few colours or pairs.
#pragma once

#include <curses.h>

#include <cstdint>

namespace orb::ui {

enum class Palette { kNone, kEight, kSixteen };

// Once curses has started: sets up the pairs and says which palette they make.
Palette SetUpColours();

struct CellLook {
    attr_t attributes = A_NORMAL;
    short pair = 0;
};

// How attribute `attr` (foreground in the low nibble, background in bits 4-6; the blink bit is
// not shown) is drawn with `palette`.
CellLook LookOf(Palette palette, std::uint8_t attr);

}  // namespace orb::ui
