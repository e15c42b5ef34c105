/*
 * Turns a page row into a terminal string, calling SgrForAttribute once for each run of cells with
 * equal attributes.
 */
#include "ui/ansi_text.h"

#include "common/cp437.h"

namespace orb::ui {

namespace {

// The PC numbers its colours blue-green-red (1 blue, 4 red); ANSI numbers them red-green-blue.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// For 0x1E, foreground 14 gives 90 + kAnsiColour[6] = 93 and background 1 gives 40 + 4 = 44.
std::string SgrForAttribute(int attr) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    int fg_code = (fg < 8 ? 30 : 90) + kAnsiColour[fg & 7];
    return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(40 + kAnsiColour[bg]) + "m";
}

std::string AnsiRow(const TextPage& page, int row) {
    if (row < 1 || row > kRows) return {};
    std::string out;
    // No attribute equals -1, so the first cell always writes its colours.
    int current = -1;
    for (int col = 1; col <= kCols; ++col) {
        int attr = page.Attr(row, col);
        if (attr != current) {
            out += SgrForAttribute(attr);
            current = attr;
        }
        AppendUtf8(out, Cp437ToUnicode(page.Char(row, col)));
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace orb::ui
