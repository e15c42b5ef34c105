#include "config/holiday_rows.h"

#include "common/utilities.h"
#include "config/holiday_tables.h"

namespace orb::config {
namespace {

std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    return value >= 0 && value <= 9 ? "0" + digits : digits;
}

}  // namespace

std::string NumberText(int value) {
    std::string text(1, value < 0 ? '-' : ' ');
    text += std::to_string(value < 0 ? -static_cast<long>(value) : static_cast<long>(value));
    return text;
}

int TextValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The test follows the addition, so a long number is cut, not clamped: "1234567" gives
        // 123456.
        if (value > 32767) break;  // the values read here are 16-bit fields
    }
    return static_cast<int>(negative ? -value : value);
}

std::string DateText(int month, int day) {
    return TwoDigits(month) + "/" + TwoDigits(day);
}

std::string RecordNumberText(int record) {
    return PadRight(NumberText(record), 4);
}

std::string DisplayLine(bool on, std::string_view record_text, std::string_view date_text,
                        std::string_view name) {
    std::string line(1, on ? kOnMark : ' ');
    line += record_text;
    line += "  ";
    line += date_text;
    line += "  ";
    line += Trim(name);
    // Mark, 4-character number, 5-character date and gaps take 14 places, leaving 31 for the name;
    // a longer name lengthens the line.
    if (line.size() < kListLineWidth) line = PadRight(line, kListLineWidth);
    return line;
}

}  // namespace orb::config
