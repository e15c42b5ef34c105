// The terminal input that curses leaves undecoded: mouse reports in the SGR form (ESC [ < b ; x ; y
// M or m) and the old X10 form (ESC [ M and three bytes), Alt with a letter (ESC and the letter),
// and escape sequences of keys the program has no use for. Kept apart from the curses backend so
// that it can be tested on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/mouse_driver.h"

namespace orb::ui {

struct MouseReport {
    enum class Action { kPress, kRelease, kMove };
    Action action = Action::kMove;
    // 0 left, 1 right, 2 both (an X10 release, which does not say which); -1 for the middle
    // button, the wheel or no button
    int button = -1;
    int row = 1, col = 1;  // cells from 1
    bool operator==(const MouseReport&) const = default;
};

struct EscapeDecoding {
    enum class Kind {
        kIncomplete,  // more characters are needed (only while they may still be on their way)
        kEscape,      // the Escape key alone; nothing after it is consumed
        kKey,         // a key in the keyboard read's form, in `key`
        kMouse,       // a pointer report, in `mouse`
        kIgnored,     // a well-formed sequence that means nothing here
    };
    Kind kind = Kind::kEscape;
    std::size_t consumed = 0;  // characters used after the ESC
    std::string key;
    MouseReport mouse;
};

// Decodes what follows an ESC: `after` holds the characters already received behind it.
EscapeDecoding DecodeEscape(std::u32string_view after);

// The keyboard read's code for Alt with a letter ("\0" + scan code), or "" for other characters.
std::string AltKey(char32_t letter);

// Feeds one pointer report into the driver: the move first, then the press or release there.
void ApplyMouseReport(MouseDriver& driver, const MouseReport& report);

}  // namespace orb::ui
