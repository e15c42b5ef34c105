// The title of the framed menus: a title shorter than the menu's text width becomes exactly `width`
// characters, blanks with the title written in from offset nearest((width - length - 1) / 2).
#pragma once

#include <string>
#include <string_view>

#include "ui/rounding.h"

namespace orb::ui {

inline std::string CentredTitle(std::string_view title, int width) {
    int length = static_cast<int>(title.size());
    if (length >= width) return std::string(title);
    int offset = Nearest((width - length - 1) / 2.0);
    std::string centred(static_cast<std::size_t>(width), ' ');
    centred.replace(static_cast<std::size_t>(offset), title.size(), title);
    return centred;
}

}  // namespace orb::ui
