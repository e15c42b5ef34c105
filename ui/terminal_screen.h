// Drawing the page on the terminal: only the cells that changed since the last frame are sent,
// the mouse pointer is drawn over its cell, the text cursor takes the shape the program set (with
// the terminal's cursor-style control where it has one), and a window smaller than 80 x 25 shows
// a notice in place of the page until it is made larger.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/mouse_driver.h"
#include "ui/terminal_colours.h"
#include "ui/text_page.h"

namespace orb::ui {

class TerminalScreen {
public:
    enum class CursorShape { kHidden, kUnderline, kBlock };
    struct TextCursor {
        CursorShape shape = CursorShape::kHidden;
        int row = 1, col = 1;
    };

    // Once curses has started.
    explicit TerminalScreen(Palette palette);

    // What puts the terminal's cursor style back, "" where it has no such control.
    const std::string& style_reset() const { return style_reset_; }

    // Clears the terminal and takes its size.
    void Clear();
    // The window's size changed: the next frame is drawn whole.
    void Resized();
    bool too_small() const { return too_small_; }

    // Sends what changed since the last frame; with `pointer` the mouse pointer is drawn where
    // the driver has it.
    void Draw(const TextPage& page, const MouseDriver& driver, bool pointer, TextCursor cursor);

private:
    void DrawTooSmall();

    Palette palette_;
    bool too_small_ = false;
    int small_lines_ = -1, small_cols_ = -1;  // the size the notice was drawn for

    // The last frame sent: character | attribute << 8 | 1 << 16 for a cell drawn.
    std::array<std::uint32_t, kRows * kCols> shown_{};
    bool repaint_ = true;
    std::uint64_t page_version_ = ~std::uint64_t{0};
    bool pointer_shown_ = false;
    int pointer_row_ = 0, pointer_col_ = 0;
    int text_cursor_ = -1;  // the shape shown, -1 unknown
    int text_row_ = 0, text_col_ = 0;
    int cursor_style_ = -1;  // the shape the style control was last sent for

    std::string style_set_, style_reset_;  // DECSCUSR where the terminal has it
};

}  // namespace orb::ui
