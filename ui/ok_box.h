// The message box with a single "< OK >" button.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// Message box with "< OK >". `shadow` is set to 1 (the box always has one).
void OkBox(Console& console, int row, int col, int fg, int bg, int textFg, const std::string& line1,
           const std::string& line2, int& shadow, int enabled, int sound);

}  // namespace orb::ui
