// How a page attribute is shown on a terminal without colours. The screens mark what is chosen
// by colour alone (a highlight bar on red or cyan among items on blue, a white button beside a
// magenta one, an edit field on magenta in a grey window), so the look keeps those apart:
// - the screen's base backgrounds, black and blue, stay as they are; every other background is
//   reverse video, and magenta (the main menu's bar, the swap-screen edit field) is underlined
//   as well;
// - on a base background a bright foreground is bold and dark grey on black is dim;
// - on a reverse background only white text (the selected button, the text of a window) is bold;
// - a glyph in its own background colour (a scroll-bar thumb, a solid block in colour) is plain.
#pragma once

#include <cstdint>

namespace orb::ui {

struct MonochromeLook {
    bool reverse = false;
    bool bold = false;
    bool underline = false;
    bool dim = false;
    bool operator==(const MonochromeLook&) const = default;
};

// The look of attribute `attr` (foreground in the low nibble, background in bits 4-6; the blink
// bit is not shown).
MonochromeLook LookWithoutColour(std::uint8_t attr);

}  // namespace orb::ui
