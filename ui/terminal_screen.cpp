/*
 * Turns the text page into curses output by packing each cell with its attribute and comparing it
 * with shown_, the record of what was last sent. Clear and Resized measure the window, and Draw
 * follows their answer: it shows either the notice or the page. Draw first looks for a reason to
 * work at all (a repaint, a new page version, a moved pointer or cursor), then sends cells, places
 * the cursor, and finally records the state that the next call compares against.
 */
#include "ui/terminal_screen.h"

#include <curses.h>

#include <algorithm>

#include "common/cp437.h"
#include "ui/terminal_capabilities.h"
#include "ui/terminal_restore.h"

namespace orb::ui {

TerminalScreen::TerminalScreen(Palette palette)
    : palette_(palette), style_set_(TerminalString("Ss")), style_reset_(TerminalString("Se")) {}

void TerminalScreen::Clear() {
    clear();
    refresh();
    too_small_ = LINES < kRows || COLS < kCols;
}

void TerminalScreen::Resized() {
    too_small_ = LINES < kRows || COLS < kCols;
    repaint_ = true;
    // No window has -1 lines or columns, so DrawTooSmall draws its notice again even if the size
    // comes back to the earlier one.
    small_lines_ = small_cols_ = -1;
}

void TerminalScreen::DrawTooSmall() {
    if (small_lines_ == LINES && small_cols_ == COLS) return;
    small_lines_ = LINES;
    small_cols_ = COLS;
    erase();
    const std::string lines[] = {
        "This program needs a screen of at least 80 columns and 25 rows.",
        "The terminal has " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Please make the window larger.",
    };
    // Both limits matter in a tiny window: no line goes below the last row, and each is cut at
    // COLS characters.
    for (int i = 0; i < 3 && i < LINES; ++i) mvaddnstr(i, 0, lines[i].c_str(), COLS);
    curs_set(0);
    // The cursor was hidden behind Draw's back; -1 matches no shape, so the next page frame sets
    // the visibility again.
    text_cursor_ = -1;
    refresh();
}

void TerminalScreen::Draw(const TextPage& page, const MouseDriver& driver, bool pointer, TextCursor cursor) {
    if (too_small_) {
        DrawTooSmall();
        return;
    }
    const int pointer_row = driver.row(), pointer_col = driver.col();
    const int text_cursor = static_cast<int>(cursor.shape);
    const int text_row = std::clamp(cursor.row, 1, kRows), text_col = std::clamp(cursor.col, 1, kCols);

    // A position counts only while the thing is shown: a hidden pointer or cursor may move without
    // causing a frame.
    const bool pointer_same = pointer == pointer_shown_ &&
                              (!pointer || (pointer_row == pointer_row_ && pointer_col == pointer_col_));
    const bool cursor_same =
        text_cursor == text_cursor_ && (text_cursor == 0 || (text_row == text_row_ && text_col == text_col_));
    if (!repaint_ && page.version() == page_version_ && pointer_same && cursor_same) return;

    if (repaint_) {
        erase();
        shown_.fill(0);
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            std::uint8_t ch = page.Char(row, col), attr = page.Attr(row, col);
            // The pointer is put into the local copies, not the page. Once it moves away, the
            // plain cell differs from the value in shown_ and is sent again, which erases the
            // pointer.
            if (pointer && row == pointer_row && col == pointer_col) driver.CursorCell(ch, attr);
            // Bit 16 keeps a drawn cell from ever being 0, the value that means "not drawn yet".
            // Character 65 in attribute 7 gives 65 + 1792 + 65536 = 67393.
            const std::uint32_t cell = ch | (static_cast<std::uint32_t>(attr) << 8) | (1u << 16);
            auto& last = shown_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
            if (last == cell) continue;
            last = cell;
            const CellLook look = LookOf(palette_, attr);
            const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
            cchar_t cc;
            setcchar(&cc, glyph, look.attributes, look.pair, nullptr);
            // The n-string form neither moves the cursor on nor scrolls at the last cell.
            mvadd_wchnstr(row - 1, col - 1, &cc, 1);
        }
    }

    if (text_cursor != text_cursor_) {
        // Without a cursor-style control, "very visible" stands for the block.
        const int visibility = text_cursor == 0 ? 0 : style_set_.empty() ? text_cursor : 1;
        curs_set(visibility);
    }
    // With leaveok off, curses leaves the real cursor where move() puts it. The move has to follow
    // the cell loop, because mvadd_wchnstr moves the position as well.
    leaveok(stdscr, text_cursor == 0 ? TRUE : FALSE);
    if (text_cursor != 0) move(text_row - 1, text_col - 1);
    wnoutrefresh(stdscr);
    doupdate();
    // The style goes straight to the terminal, past curses, so it waits until doupdate has sent
    // the frame. cursor_style_ survives hiding, so showing the same shape again sends no second
    // control.
    if (text_cursor != 0 && !style_set_.empty() && text_cursor != cursor_style_) {
        const std::string style = tiparm(style_set_.c_str(), text_cursor == 2 ? 2 : 4);  // steady block / underline
        WriteToTerminal(style);
        cursor_style_ = text_cursor;
    }

    repaint_ = false;
    page_version_ = page.version();
    pointer_shown_ = pointer;
    pointer_row_ = pointer_row;
    pointer_col_ = pointer_col;
    text_cursor_ = text_cursor;
    text_row_ = text_row;
    text_col_ = text_col;
}

}  // namespace orb::ui
