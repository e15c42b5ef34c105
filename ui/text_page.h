// The 80 x 25 text page: one cell of (code page 437 character, attribute) per position, laid out
// like video memory (row r, column c at byte (r - 1) * 160 + (c - 1) * 2). Everything the programs
// show is drawn here first; a backend sends it to the real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::ui {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

class TextPage {
public:
    static constexpr long kBytes = kRows * kCols * 2;

    TextPage() { Clear(7); }

    // Byte access by video-memory offset; offsets outside the page are ignored on write and read as 0.
    void Poke(long offset, std::uint8_t value);
    std::uint8_t Peek(long offset) const;

    // Cell access, rows and columns from 1, positions outside the page ignored (read as 0).
    static long Offset(int row, int col) { return (static_cast<long>(row) - 1) * 160 + (static_cast<long>(col) - 1) * 2; }
    void SetChar(int row, int col, std::uint8_t ch) { Poke(Offset(row, col), ch); }
    void SetAttr(int row, int col, std::uint8_t attr) { Poke(Offset(row, col) + 1, attr); }
    void SetCell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
        SetChar(row, col, ch);
        SetAttr(row, col, attr);
    }
    std::uint8_t Char(int row, int col) const { return Peek(Offset(row, col)); }
    std::uint8_t Attr(int row, int col) const { return Peek(Offset(row, col) + 1); }

    // `length` characters of a row from `col` (code page 437), for tests and diagnostics.
    std::string Text(int row, int col, int length) const;

    // Blanks every cell in `attr`.
    void Clear(std::uint8_t attr);
    // Moves rows 2-25 up one row and blanks row 25 in `attr` (the console scroll).
    void ScrollUp(std::uint8_t attr);

    // Raised on every change, so a backend can skip a frame in which nothing changed.
    std::uint64_t version() const { return version_; }
    const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kBytes> bytes_{};
    std::uint64_t version_ = 0;
};

// Writes `text` one character per cell from (row, col) with `attr` (low byte); no clipping: past
// column 80 it goes on at the start of the next row. Control codes are drawn as glyphs.
void PrintAt(TextPage& page, std::string_view text, int row, int col, int attr);

// A framed box; style 1 double, 2 single, 3 and 4 mixed, 5 solid blocks, anything else blanks.
// shadow == 1 darkens the cells right of and below the box.
void DrawBox(TextPage& page, int top, int left, int bottom, int right, int attr, int style, int shadow);

}  // namespace orb::ui
