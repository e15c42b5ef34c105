#include "ui/ansi_text.h"

#include "common/cp437.h"

namespace orb::ui {

std::string SgrForAttribute(int attr) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    int fg_code = fg < 8 ? 30 + fg : 90 + (fg - 8);
    return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(40 + bg) + "m";
}

std::string AnsiRow(const TextPage& page, int row) {
    if (row < 1 || row > kRows) return {};
    std::string out;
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
