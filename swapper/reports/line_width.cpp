#include "swapper/reports/line_width.h"

#include <algorithm>

namespace orb::swapper {

std::size_t Columns(std::string_view utf8) {
    std::size_t columns = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;  // not a continuation byte
    return columns;
}

std::vector<std::string> WrapLine(std::string_view text, std::size_t indent, std::size_t width) {
    if (Columns(text) <= width) return {std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    std::size_t used = 0;
    bool has_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t word_start = text.find_first_not_of(' ', pos);
        if (word_start == std::string_view::npos) break;  // trailing blanks are dropped
        const std::size_t word_end = std::min(text.find(' ', word_start), text.size());
        const std::string_view gap = text.substr(pos, word_start - pos);
        const std::string_view word = text.substr(word_start, word_end - word_start);
        const std::size_t wide = Columns(word);
        if (has_word && used + gap.size() + wide > width) {
            lines.push_back(std::move(line));
            line.assign(indent, ' ');
            used = indent;
        } else {
            line += gap;  // blanks inside a line are kept: they align columns
            used += gap.size();
        }
        line += word;
        used += wide;
        has_word = true;
        pos = word_end;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace orb::swapper
