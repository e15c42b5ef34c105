/*
 * Composes the printed list in memory without sending it anywhere. Small builders make the
 * headings and row lines, and HolidayListLines strings them together with the page breaks, tagging
 * each row line with its list row so that the caller can echo it.
 */
#include "config/holiday_list_format.h"

#include "config/holiday_rows.h"

namespace orb::config {
namespace {

constexpr char kFormFeed = 12;
constexpr int kPageLines = 66;

std::string YearText(int year) {
    return NumberText(year) + " ";
}

std::string HeaderStart() {
    std::string line = " ";
    line += kOnMark;
    line += "=On    # ";
    ZoneStep(line);
    line += " Date ";
    return line;
}

std::string FirstHeader(int year) {
    return HeaderStart() + " Holiday Name   " + YearText(year);
}

std::string LaterHeader(int year) {
    std::string line = HeaderStart();
    ZoneStep(line);
    return line + " Holiday Name    " + YearText(year);
}

std::string Rule() {
    return std::string(68, '-');
}

std::string RowLine(const HolidayTables& t, int i) {
    const auto& rows = t.list_rows;
    int record = TextValue(rows[i][kRowNumber]);
    // A record number outside the table counts as off, which avoids reading beyond the array.
    bool on = record >= 1 && record < kTableSize && t.holidays[record].on_off == 0;
    std::string line = on ? std::string(" ") + kOnMark + " " : "   ";
    line += NumberText(i) + " ";
    line += rows[i][kRowDate];
    // Only the rows directly above and below are compared, so equal dates further apart, as in
    // alphabetical order, get no star.
    bool same_as_neighbour = (i > 1 && rows[i][kRowDate] == rows[i - 1][kRowDate]) ||
                             (i < t.dated_count && rows[i][kRowDate] == rows[i + 1][kRowDate]);
    if (same_as_neighbour) line += "*";
    ZoneStep(line);
    line += rows[i][kRowName];
    return line;
}

}  // namespace

void ZoneStep(std::string& line) {
    // A line of 20 characters gets 8 blanks, one of 14 gets 14.
    line.append(kPrintZone - line.size() % kPrintZone, ' ');
}

std::vector<ListPrintLine> HolidayListLines(const HolidayTables& t, int year) {
    std::vector<ListPrintLine> lines;
    auto add = [&lines](std::string text, int row = 0) { lines.push_back({std::move(text), row}); };
    for (int k = 0; k < 4; ++k) add("");
    add(FirstHeader(year));
    add(Rule());
    // A page counts 66 lines, 12 of them for its heading; the first page breaks a row early.
    int extra = 0;
    for (int i = 1; i <= t.dated_count; ++i) {
        // The first break falls before row 54 (54 + 12 = 66), the next before row 108 (108 + 12 +
        // 12 = 132).
        if ((i + 12 + extra) % kPageLines == 0) {
            extra += 12;
            // With its own line end the form feed makes the first of four blank lines, so the
            // heading sits on the fifth line as on page one.
            add(std::string(1, kFormFeed));
            for (int k = 0; k < 3; ++k) add("");
            add(LaterHeader(year));
            add(Rule());
        }
        add(RowLine(t, i), i);
    }
    add(std::string(1, kFormFeed));
    return lines;
}

}  // namespace orb::config
