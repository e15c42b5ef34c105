/*
 * Keeps the page as a flat array of bytes and builds text, scrolling and boxes from single-byte
 * writes. The writes all end in Poke, which checks the range and raises the version, so the
 * drawing functions need neither their own bounds checks nor a separate change notice. Since they
 * work with offsets, a column past 80 lands in the next row.
 */
#include "ui/text_page.h"

#include <algorithm>

namespace orb::ui {

void TextPage::Poke(long offset, std::uint8_t value) {
    if (offset < 0 || offset >= kBytes) return;
    auto& byte = bytes_[static_cast<std::size_t>(offset)];
    // Writing the value already there is no change: redrawing an identical box leaves the version
    // alone, and a backend can skip the frame.
    if (byte == value) return;
    byte = value;
    ++version_;
}

std::uint8_t TextPage::Peek(long offset) const {
    if (offset < 0 || offset >= kBytes) return 0;
    return bytes_[static_cast<std::size_t>(offset)];
}

std::string TextPage::Text(int row, int col, int length) const {
    std::string out;
    long at = Offset(row, col);
    // Positions beyond the page add NUL characters, so the result has `length` characters even
    // there; a length of 0 or less gives an empty string.
    for (int i = 0; i < length; ++i, at += 2) out.push_back(static_cast<char>(Peek(at)));
    return out;
}

void TextPage::Clear(std::uint8_t attr) {
    for (long at = 0; at < kBytes; at += 2) {
        Poke(at, ' ');
        Poke(at + 1, attr);
    }
}

void TextPage::ScrollUp(std::uint8_t attr) {
    // One row is 160 bytes. Going upward reads each source byte before it is overwritten; the last
    // target is byte 3839, just before row 25, which is blanked next.
    for (long at = 0; at + 160 < kBytes; ++at) Poke(at, Peek(at + 160));
    for (int col = 1; col <= kCols; ++col) SetCell(kRows, col, ' ', attr);
}

void PrintAt(TextPage& page, std::string_view text, int row, int col, int attr) {
    // Offsets run on past column 80 into the next row, as in video memory.
    long at = TextPage::Offset(row, col);
    for (char ch : text) {
        page.Poke(at, static_cast<std::uint8_t>(ch));
        page.Poke(at + 1, static_cast<std::uint8_t>(attr & 0xFF));
        at += 2;
    }
}

namespace {

// The bottom edge has its own character because style 5 uses 223 above and 220 below; the other
// styles repeat the top one.
struct Frame {
    std::uint8_t horizontal, vertical, top_left, top_right, bottom_right, bottom_left;
    std::uint8_t bottom_horizontal;
};

Frame FrameFor(int style) {
    switch (style) {
        case 1:
            return {205, 186, 201, 187, 188, 200, 205};
        case 2:
            return {196, 179, 218, 191, 217, 192, 196};
        case 3:
            return {205, 179, 213, 184, 190, 212, 205};
        case 4:
            return {196, 186, 214, 183, 189, 211, 196};
        case 5:
            return {223, 219, 219, 219, 219, 219, 220};
        default:
            return {32, 32, 32, 32, 32, 32, 32};
    }
}

// Fills the cells of one row from left to right (by the cell formula, so a row past column 80 runs on).
void FillRow(TextPage& page, int row, int left, int width, std::uint8_t ch, std::uint8_t attr) {
    long at = TextPage::Offset(row, left);
    for (int i = 0; i < width; ++i, at += 2) {
        page.Poke(at, ch);
        page.Poke(at + 1, attr);
    }
}

// Changes only the attribute bytes, so the text under the shadow stays readable in attribute 8. An
// empty range, with to_col below from_col, does nothing.
void Darken(TextPage& page, int row, int from_col, int to_col) {
    for (int col = from_col; col <= to_col; ++col) page.Poke(TextPage::Offset(row, col) + 1, 8);
}

}  // namespace

// Each row is filled over its whole width first and its end characters are written over that, so
// the order within a row matters. The coordinates are inclusive: columns 10 to 20 make a width of
// 11.
void DrawBox(TextPage& page, int top, int left, int bottom, int right, int attr, int style, int shadow) {
    const Frame frame = FrameFor(style);
    const auto a = static_cast<std::uint8_t>(attr & 0xFF);
    const int width = right - left + 1;
    const int height = bottom - top + 1;

    FillRow(page, top, left, width, frame.horizontal, a);
    page.Poke(TextPage::Offset(top, right), frame.top_right);
    page.Poke(TextPage::Offset(top, left), frame.top_left);

    for (int row = top + 1; row < bottom; ++row) {
        FillRow(page, row, left, width, ' ', a);
        page.Poke(TextPage::Offset(row, right), frame.vertical);
        page.Poke(TextPage::Offset(row, left), frame.vertical);
        if (shadow == 1) Darken(page, row, right + 1, right + 2);
    }

    // A box of one or two rows has its bottom row right under the top row.
    const int last = height <= 2 ? top + 1 : bottom;
    // With top and bottom both 5, the height is 1 and this edge goes to row 6, so even a one-row
    // box takes two rows.
    FillRow(page, last, left, width, frame.bottom_horizontal, a);
    page.Poke(TextPage::Offset(last, right), frame.bottom_right);
    page.Poke(TextPage::Offset(last, left), frame.bottom_left);
    if (shadow == 1) {
        Darken(page, last, right + 1, right + 2);
        // The shadow is set off from the box: for rows 5-10 and columns 10-20 it covers columns
        // 21-22 of rows 6-10, then columns 12-22 of row 11.
        Darken(page, last + 1, left + 2, right + 2);
    }
}

}  // namespace orb::ui
