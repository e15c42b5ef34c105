// The scrolling pick list.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// Scrolling pick list with scroll bar; returns the entry chosen or 0. `visRows` is lowered to the
// item count when larger; `title` as for PopUpMenu.
int ScrollMenu(Console& console, std::string& title, int top, int left, int& visRows,
               std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
               int titleFg, int shadow, int enabled, int sound);

}  // namespace orb::ui
