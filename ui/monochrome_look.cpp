#include "ui/monochrome_look.h"

namespace orb::ui {

MonochromeLook LookWithoutColour(std::uint8_t attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    constexpr int kMagenta = 5, kDarkGrey = 8, kWhite = 15;
    MonochromeLook look;
    // A glyph in its own background colour (the list's scroll-bar thumb) is a solid block in
    // colour; shown plain it stands out from its reversed track.
    if (fg == bg) return look;
    look.reverse = bg >= 2;
    look.underline = bg == kMagenta;
    if (look.reverse) {
        look.bold = fg == kWhite;
    } else if (fg == kDarkGrey && bg == 0) {
        look.dim = true;
    } else {
        look.bold = (fg & 8) != 0;
    }
    return look;
}

}  // namespace orb::ui
