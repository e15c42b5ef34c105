// The printed holiday list line by line: its headings, the row lines with their on mark, star and
// print zones, and the page breaks.
#include "config/holiday_list_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "config/holiday_rows.h"
#include "tests/config/holiday_list_headings.h"

namespace orb::testing {
namespace {

using config::kRowDate;
using config::kRowName;
using config::kRowNumber;


// 120 rows on distinct dates, each for the record of its own number and on, but for the rows the
// cases below look at.
std::unique_ptr<config::HolidayTables> Tables() {
    auto t = std::make_unique<config::HolidayTables>();
    const int count = 120;
    t->MakeRoom(count);
    t->dated_count = count;
    for (int i = 1; i <= count; ++i) {
        t->list_rows[i][kRowName] = "Holiday " + std::to_string(i);
        t->list_rows[i][kRowDate] = config::DateText(1 + (i - 1) / 28, 1 + (i - 1) % 28);
        t->list_rows[i][kRowNumber] = config::RecordNumberText(i);
    }
    t->holidays[2].on_off = 1;
    t->list_rows[4][kRowDate] = t->list_rows[3][kRowDate];
    t->list_rows[5][kRowNumber] = " 0  ";  // no record: never marked on
    t->list_rows[101][kRowDate] = t->list_rows[100][kRowDate];
    return t;
}

TEST(HolidayListFormat, RowLines) {
    const auto t = Tables();
    const std::vector<config::ListPrintLine> lines = config::HolidayListLines(*t, 2026);
    struct Case {
        int row;
        std::string text;
    };
    const Case cases[] = {
        {1, " \xFB  1 01/01   Holiday 1"},
        {2, "    2 01/02   Holiday 2"},                       // off
        {3, " \xFB  3 01/03*  Holiday 3"},                    // the same date as the next row
        {4, " \xFB  4 01/03*  Holiday 4"},                    // ... and as the row before
        {5, "    5 01/05   Holiday 5"},                       // no record
        {10, " \xFB  10 01/10  Holiday 10"},                  // the name stays in the second zone
        {100, " \xFB  100 04/16*              Holiday 100"},  // a full first zone pads a whole one
        {120, " \xFB  120 05/08 Holiday 120"},                // one blank left before the zone
    };
    for (const Case& c : cases) {
        auto line = std::find_if(lines.begin(), lines.end(), [&c](const auto& l) { return l.row == c.row; });
        ASSERT_NE(line, lines.end()) << c.row;
        EXPECT_EQ(line->text, c.text) << "row " << c.row;
    }
}

TEST(HolidayListFormat, HeadingsAndPageBreaks) {
    const auto t = Tables();
    const std::vector<config::ListPrintLine> lines = config::HolidayListLines(*t, 2026);
    // Line index, text, and the row the line prints.
    struct Case {
        std::size_t line;
        std::string text;
        int row;
    };
    const Case cases[] = {
        {0, "", 0},
        {3, "", 0},
        {4, kHeader, 0},
        {5, kRule, 0},
        {6, " \xFB  1 01/01   Holiday 1", 1},
        {58, " \xFB  53 02/25  Holiday 53", 53},  // the last row of the first page
        {59, "\f", 0},
        {60, "", 0},
        {62, "", 0},
        {63, kLaterHeader, 0},
        {64, kRule, 0},
        {65, " \xFB  54 02/26  Holiday 54", 54},
        {118, " \xFB  107 04/23 Holiday 107", 107},  // 54 rows a page from here on
        {119, "\f", 0},
        {123, kLaterHeader, 0},
        {125, " \xFB  108 04/24 Holiday 108", 108},
        {137, " \xFB  120 05/08 Holiday 120", 120},
        {138, "\f", 0},  // ends the last page; no line end follows
    };
    ASSERT_EQ(lines.size(), 139u);
    for (const Case& c : cases) {
        EXPECT_EQ(lines[c.line].text, c.text) << "line " << c.line;
        EXPECT_EQ(lines[c.line].row, c.row) << "line " << c.line;
    }
}

TEST(HolidayListFormat, AnEmptyListIsItsHeadingAndAFormFeed) {
    config::HolidayTables t;
    const std::vector<config::ListPrintLine> lines = config::HolidayListLines(t, 1999);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].text,
              " \xFB"
              "=On    #     Date  Holiday Name    1999 ");
    EXPECT_EQ(lines[6].text, "\f");
}

}  // namespace
}  // namespace orb::testing
