// Reading a rectangle of the text page for cell-by-cell comparisons: its characters as UTF-8 lines
// (so expected frames can be written with the box-drawing characters themselves) and its
// attributes as lines of legend letters or as numbers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "ui/text_page.h"

namespace orb::testing {

// One UTF-8 line per row, rows top..bottom, columns left..right.
inline std::vector<std::string> Glyphs(const ui::TextPage& page, int top, int left, int bottom, int right) {
    std::vector<std::string> lines;
    for (int row = top; row <= bottom; ++row)
        lines.push_back(Cp437ToUtf8(page.Text(row, left, right - left + 1)));
    return lines;
}

// One line per row with a letter per cell: the legend's letter for the cell's attribute, '?' for an
// attribute the legend does not name.
inline std::vector<std::string> Attrs(const ui::TextPage& page, int top, int left, int bottom, int right,
                                      const std::map<char, int>& legend) {
    std::vector<std::string> lines;
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        for (int col = left; col <= right; ++col) {
            char letter = '?';
            for (const auto& [name, attr] : legend) {
                if (page.Attr(row, col) == attr) letter = name;
            }
            line.push_back(letter);
        }
        lines.push_back(line);
    }
    return lines;
}

// The attributes of a rectangle as numbers, row by row.
inline std::vector<std::vector<int>> AttrValues(const ui::TextPage& page, int top, int left, int bottom,
                                                int right) {
    std::vector<std::vector<int>> rows;
    for (int row = top; row <= bottom; ++row) {
        std::vector<int> line;
        for (int col = left; col <= right; ++col) line.push_back(page.Attr(row, col));
        rows.push_back(line);
    }
    return rows;
}

// Fills the page with a pattern in which every cell differs, so a restore that misses a cell shows.
inline void FillPattern(ui::TextPage& page) {
    for (int row = 1; row <= ui::kRows; ++row) {
        for (int col = 1; col <= ui::kCols; ++col) {
            page.SetCell(row, col, static_cast<std::uint8_t>('A' + (row * 7 + col) % 26),
                         static_cast<std::uint8_t>((row * 31 + col * 3) % 256));
        }
    }
}

}  // namespace orb::testing
