// The scrolling list with tags.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// Scrolling list with tags (tags[k] == 1: entry k + 1 tagged); returns the number tagged (0 after
// cancel, which clears every tag).
int ScrollTag(Console& console, const std::string& title, int top, int left, int visRows,
              std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
              int titleFg, int shadow, int enabled, int sound, std::span<int> tags);

}  // namespace orb::ui
