#include "ui/terminal_colours.h"

#include <array>

#include "ui/monochrome_look.h"

namespace orb::ui {
namespace {

// DOS colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey)
// in curses' numbering (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white).
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pairs numbered background * foregrounds + foreground, except that light grey on black, the
// terminal's default pair 0, trades numbers with black on black.
short PairNumber(int fg, int bg, int foregrounds) {
    const int number = bg * foregrounds + fg;
    return static_cast<short>(number == 7 ? 0 : number == 0 ? 7 : number);
}

}  // namespace

Palette SetUpColours() {
    if (!has_colors()) return Palette::kNone;
    start_color();
    // Pair 0 is fixed: make it the page's light grey on black, so every pair is ours.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    const int foregrounds = COLORS >= 16 ? 16 : 8;
    if (COLORS < 8 || COLOR_PAIRS < foregrounds * 8) return Palette::kNone;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            const short pair = PairNumber(fg, bg, foregrounds);
            if (pair == 0) continue;
            const short colour = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
            init_pair(pair, colour, kCursesColour[bg]);
        }
    }
    return foregrounds == 16 ? Palette::kSixteen : Palette::kEight;
}

CellLook LookOf(Palette palette, std::uint8_t attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    CellLook look;
    switch (palette) {
        case Palette::kSixteen:
            look.pair = PairNumber(fg, bg, 16);
            break;
        case Palette::kEight:
            look.pair = PairNumber(fg & 7, bg, 8);
            if (fg & 8) look.attributes |= A_BOLD;
            break;
        case Palette::kNone: {
            const MonochromeLook mono = LookWithoutColour(attr);
            if (mono.reverse) look.attributes |= A_REVERSE;
            if (mono.bold) look.attributes |= A_BOLD;
            if (mono.underline) look.attributes |= A_UNDERLINE;
            if (mono.dim) look.attributes |= A_DIM;
            break;
        }
    }
    return look;
}

}  // namespace orb::ui
