// The framed pop-up menu.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// Framed menu; returns the item chosen (1..items.size()) or 0 when cancelled. `title` receives its
// centred, padded form when it is shorter than the box. `start` is the item highlighted first (0: none).
int PopUpMenu(Console& console, std::string& title, int top, int left, std::span<const std::string> items, int fg,
              int bg, int hiFg, int hiBg, int titleFg, int shadow, int enabled, int sound, int start);

}  // namespace orb::ui
