// The one-line edit field.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace orb::ui {

// One-line edit field. `text` is cut to maxLen in the caller's variable.
struct FieldResult {
    std::string result;   // the edited text, leading blanks removed
    std::string lastKey;  // what ended the edit
};
FieldResult GetField(Console& console, int row, int col, int maxLen, std::string_view fieldType, int fillChar,
                     int fg, int bg, int doneFg, int doneBg, int insertMode, int insCursor, int ovrCursor,
                     int enabled, int sound, std::string& text);

}  // namespace orb::ui
