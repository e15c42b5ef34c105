// The two-button question box.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// Two-button question; returns 1 or 2 for the button chosen, 0 when cancelled.
int ChooseBox(Console& console, int top, int left, const std::string& line1, const std::string& line2,
              const std::string& button1, const std::string& button2, int hot1, int hot2, int fg, int bg,
              int textFg, int hotFg, int shadow, int enabled, int sound);

}  // namespace orb::ui
