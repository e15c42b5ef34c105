// The dated list behind the holiday window: build order, the movable-table pairing, the row and
// line formats, and the sort.
#include <algorithm>
#include <random>

#include "config/dated_list.h"
#include "config/holiday_rows.h"
#include "config/holiday_sort.h"
#include "config/holiday_tables.h"
#include "tests/config/holiday_test_support.h"
#include "tests/support/movable_feasts.h"

namespace orb::testing {
namespace {

using config::kRowDate;
using config::kRowName;
using config::kRowNumber;

// Build fills the record table and runs the list build; Lines and Dates then read back what it
// left in the same state. Records and rows both count from 1, so slot 0 is skipped throughout.
class HolidayListTest : public HolidayEditorTest {
  protected:
    void Build(const std::vector<HolidayRecord>& records, int year) {
        // The loop clears nothing past the new records, so a test that builds repeatedly passes
        // the same records or a longer list each time.
        state.current_year = year;
        // As loaded from the file: texts filled to their widths.
        for (std::size_t i = 0; i < records.size(); ++i)
            state.holiday.holidays[i + 1] = HolidayRecord::Decode(records[i].Encode());
        // FixArray closes the message band its caller has put up, so the band has to be open first
        // for the window depth to balance after a build.
        config::OpenMessageBand(state);
        config::FixArray(state);
    }
    // Copies slots 1 to dated_count only, since lines past that count may be left from a longer
    // build.
    std::vector<std::string> Lines() const {
        const auto& t = state.holiday;
        return std::vector<std::string>(t.list_lines.begin() + 1, t.list_lines.begin() + 1 + t.dated_count);
    }
    std::vector<std::string> Dates() const {
        std::vector<std::string> out;
        for (int i = 1; i <= state.holiday.dated_count; ++i)
            out.push_back(state.holiday.list_rows[i][kRowDate]);
        return out;
    }
};

// The cast is spelled out because 251 does not fit a signed char.
const std::string kMark(1, static_cast<char>(251));

TEST_F(HolidayListTest, ASeasonIsListedOnceOnItsFirstDayOfTheYear) {
    // Last year's season still runs in this January, and is not listed for it.
    Build(Database({Season("Holidays", 12, 20, 18), Constant("New Year", 1, 1),
                    Season("Halloween week", 10, 31, 6, -6)}),
          2027);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kMark + " 2    12/20  Holidays                       ",
                           kMark + " 3    01/01  New Year                       ",
                           kMark + " 4    10/25  Halloween week                 ",
                       }));
}

TEST_F(HolidayListTest, RowsAndLinesInBuildOrderWithTheirFormats) {
    // The lines carry record numbers, not row numbers: the first argument comes out as 2 because
    // Database puts the Default record in front. The six rows are 1 + 1 + 3 + 1, as the single
    // Friday 13th record has three dates in 2026 and repeats its number 5 on each. The blank
    // record adds none.
    Build(Database({Internal("Movable One", "EASTER.BBS"), Constant("Independence Day", 7, 4),
                    Constant("Christmas", 12, 25, 0, 2), Internal("Friday 13th", "qz3074.bbs"),
                    HolidayRecord::Blank()}),
          2026);
    // The table-dated Internal holiday comes last; the Default record gets no date at all.
    ASSERT_EQ(state.holiday.dated_count, 6);
    // "Movable One" gets 02/17 although Easter 2026 is 04/05: its place among the table-dated
    // records decides the date, not its title.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kMark + " 3    07/04  Independence Day               ",
                           "  4    12/25  Christmas                      ",
                           kMark + " 5    02/13  Friday 13th                    ",
                           kMark + " 5    03/13  Friday 13th                    ",
                           kMark + " 5    11/13  Friday 13th                    ",
                           kMark + " 2    02/17  Movable One                    ",
                       }));
    const auto& row = state.holiday.list_rows[1];
    EXPECT_EQ(row[kRowName], PadRight("Independence Day", 30));
    EXPECT_EQ(row[kRowNumber], " 3  ");
    // The band the caller opened is closed again.
    EXPECT_EQ(console.pool().Depth(), 0);
}

TEST_F(HolidayListTest, MovableTablePairsByPositionInItsYears) {
    auto records = Database({Internal("Mardi Gras", "MARDI.BBS"), Constant("New Year", 1, 1),
                             Internal("Ash Wednesday", "ASH.BBS"), Internal("Palm Sunday", "PALM.BBS"),
                             Internal("Passover", "PASS.BBS")});
    Build(records, 1995);
    // Others first in record order, then the table-dated ones with columns 1 to 4 of 1995.
    EXPECT_EQ(Dates(), (std::vector<std::string>{"01/01", "02/28", "03/01", "04/09", "04/15"}));
    EXPECT_EQ(state.holiday.list_rows[2][kRowNumber], " 2  ");

    Build(records, 1997);
    // A column without a date comes out as 00/00 and still makes a row, so the count stays at 5.
    EXPECT_EQ(Dates(), (std::vector<std::string>{"01/01", "02/11", "02/12", "03/23", "00/00"}));

    // Past the table the columns are worked out; past 2099 there are none.
    Build(records, 2001);
    EXPECT_EQ(Dates(), (std::vector<std::string>{"01/01", "02/27", "02/28", "04/08", "04/08"}));
    Build(records, 2100);
    // The table-dated records give no rows at all here, so dated_count falls from 5 to 1.
    EXPECT_EQ(Dates(), (std::vector<std::string>{"01/01"}));
}

TEST_F(HolidayListTest, TheFourteenMovableFeastsDateAsTheirNamesSay) {
    // New Year takes row 1, so feast n lands in row n + 1; Easter in row 8 is the seventh feast.
    std::vector<HolidayRecord> feasts{Constant("New Year", 1, 1)};
    std::vector<std::string> expected{"01/01"};
    for (const MovableFeast& f : kMovableFeasts) {
        feasts.push_back(Internal(f.name, f.title));
        expected.push_back(f.date_2026);
    }
    Build(Database(feasts), 2026);
    EXPECT_EQ(Dates(), expected);
    EXPECT_EQ(Trim(state.holiday.list_rows[8][kRowName]), "Easter");

    // A Spinner step for every number the table search reads and for every pairing; a year worked
    // out searches nothing. The counter shows the steps modulo 8.
    for (auto [year, steps] : {std::pair{2026, 14}, std::pair{1995, 4 * 29 + 14}}) {
        // The records loaded by Build stay in place and only the year changes. The counter is
        // zeroed because earlier builds have moved it. For 2026 it ends on 14 % 8 = 6, for 1995 on
        // 130 % 8 = 2.
        state.current_year = year;
        state.holiday.spinner_counter = 0;
        config::BuildDatedList(state);
        EXPECT_EQ(state.holiday.spinner_counter, steps % 8) << year;
    }
}

TEST_F(HolidayListTest, SortOrdersByNameOrDateLikeAPlainSort) {
    std::mt19937 random(7);
    for (int count : {0, 1, 2, 3, 17, 120}) {
        std::vector<HolidayRecord> records;
        for (int i = 0; i < count; ++i) {
            std::string name(1, 'H');
            name += std::to_string(random() % 1000) + (i % 3 == 0 ? "" : " x");
            records.push_back(
                Constant(name, 1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28)));
        }
        Build(Database(records), 2026);
        for (int method : {config::kSortByDate, config::kSortByName}) {
            const int k = method == config::kSortByDate ? kRowDate : kRowName;
            auto& rows = state.holiday.list_rows;
            std::vector<config::ListRow> before(rows.begin() + 1, rows.begin() + 1 + count);
            config::SortRows(rows, 1, count, method, state.random);
            std::vector<config::ListRow> after(rows.begin() + 1, rows.begin() + 1 + count);
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                                       [k](const auto& a, const auto& b) { return a[k] < b[k]; }))
                << count << " rows, method " << method;
            // The same rows, each still whole.
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(before, after);
        }
    }
}

// The literal is split after \x8e because "b" and "e" are hex digits and would be read into the
// escape. Unsigned, 0x8E is 142 and sorts after "Z" at 90; compared as a signed char it would be
// negative and come first.
TEST_F(HolidayListTest, SortKeysCompareByteByByteWithPrefixesFirst) {
    Build(Database({Constant("Zed", 1, 1),
                    Constant("\x8e"
                             "bel",
                             1, 2),
                    Constant("Ab", 1, 3), Constant("Abc", 1, 4)}),
          2026);
    // Before the sort the rows are still in build order, so row 3 is the third holiday given,
    // "Ab".
    state.holiday.list_rows[3][kRowName] = "Ab";  // as typed in the form: not padded
    config::SortRows(state.holiday.list_rows, 1, 4, config::kSortByName, state.random);
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) names.push_back(Trim(state.holiday.list_rows[i][kRowName]));
    EXPECT_EQ(names, (std::vector<std::string>{"Ab", "Abc", "Zed",
                                               "\x8e"
                                               "bel"}));
}

}  // namespace
}  // namespace orb::testing
