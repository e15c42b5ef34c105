#include "ui/console.h"

#include <algorithm>

namespace orb::ui {

void Console::Locate(int row, int col) {
    cursor_row_ = std::clamp(row, 1, kRows);
    cursor_col_ = std::clamp(col, 1, kCols);
}

void Console::Color(int fg, int bg) {
    // As the console's colour statement: foregrounds 16-31 blink, backgrounds use colours 0-7.
    attr_ = ((fg & 16) ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15);
}

void Console::Print(std::string_view text) {
    const auto attr = static_cast<std::uint8_t>(attr_);
    auto new_line = [&] {
        cursor_col_ = 1;
        if (cursor_row_ >= kRows) {
            page_.ScrollUp(attr);
            cursor_row_ = kRows;
        } else {
            ++cursor_row_;
        }
    };
    for (char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        switch (ch) {
            case 7:
                Bell();
                break;
            case 10:
                new_line();
                break;
            case 13:
                cursor_col_ = 1;
                break;
            default:
                // The wrap waits for the next character, so a full 80-column line followed by a line
                // end gives one new line, not two.
                if (cursor_col_ > kCols) new_line();
                page_.SetCell(cursor_row_, cursor_col_, ch, attr);
                ++cursor_col_;
                break;
        }
    }
}

void Console::Cls() {
    page_.Clear(static_cast<std::uint8_t>(attr_));
    cursor_row_ = 1;
    cursor_col_ = 1;
}

void MouseCall(Console& console, int& m1, int& m2, int& m3, int& m4, int enabled) {
    if (enabled != 1) {
        m1 = m2 = m3 = m4 = 0;
        return;
    }
    console.Poll();
    console.mouse().Call(m1, m2, m3, m4);
}

int GetVideoType(const Console& console) {
    return console.ColourDisplay() ? 4 : 0;
}

DisplaySetup StartDisplay(Console& console) {
    DisplaySetup setup;
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    MouseCall(console, m1, m2, m3, m4, 1);  // the reset is always issued
    setup.mouse_present = m1 != 0 ? 1 : 0;
    setup.video_type = GetVideoType(console);
    // The diamond cursor: the cell keeps its background, shows character 4 in bright white.
    m1 = 10;
    m2 = 0;
    m3 = 0x7000;
    m4 = 0x0F04;
    MouseCall(console, m1, m2, m3, m4, setup.mouse_present);
    return setup;
}

void Chirp(Console& console, int sound) {
    if (sound == 0) return;
    console.Tone(700, 0.2);
    console.Tone(880, 0.3);
}

void OpenWindow(Console& console, int top, int left, int bottom, int right, int attr, int style, int shadow) {
    console.pool().Open(console.page(), top, left, bottom, right, attr, style, shadow);
}

void CloseWindow(Console& console) {
    console.pool().Close(console.page());
}

}  // namespace orb::ui
