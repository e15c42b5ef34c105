// The text of the printed holiday list (HOLIDAY.LST or a printer job), line by line in code page
// 437: a heading, a line for each list row in its present order, a new heading on every page.
#pragma once

#include <string>
#include <vector>

#include "config/holiday_tables.h"

namespace orb::config {

// The end of every line of the printout but the last.
inline constexpr const char* kListLineEnd = "\r\n";

// The print zones of 14 columns, which the printout and its echo on the page share: pads `line`
// to the next zone, a whole zone when it is already at a zone start.
inline constexpr int kPrintZone = 14;
void ZoneStep(std::string& line);

// One line of the printout, without its line end, and the list row it prints (0 for the others).
struct ListPrintLine {
    std::string text;
    int row = 0;
};

// The whole printout of list rows 1..dated_count for `year`. A row is marked on when its record
// is on, and starred when a neighbouring row has the same date. The first page holds 53 rows and
// every later one 54, each after a form feed and its heading; the last line is a lone form feed
// that ends the last page.
std::vector<ListPrintLine> HolidayListLines(const HolidayTables& tables, int year);

}  // namespace orb::config
