// The holiday editor's tables: the database in memory, this year's dated list, the rows and lines
// behind the list window and the form's item texts. They are indexed from 1 like the records of
// ORBENT.DAT; index 0 is never used. The database table is allocated once, for the 400 records the
// file holds; the dated list and its rows grow with it, since a record such as every Friday the
// 13th has several dates.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/records.h"

namespace orb::config {

inline constexpr int kTableSize = kMaxHolidays + 1;
inline constexpr int kHolidayFormItems = 11;
inline constexpr std::size_t kHolidayFormWidth = 46;
inline constexpr std::size_t kListLineWidth = 45;

// The check mark of a holiday that is on.
inline constexpr char kOnMark = static_cast<char>(251);

// Columns of a list row.
enum ListColumn { kRowName = 1, kRowDate = 2, kRowNumber = 3 };
using ListRow = std::array<std::string, 4>;  // column 0 is never used

struct HolidayTables {
    std::array<HolidayRecord, kTableSize> holidays;  // record k of ORBENT.DAT at index k
    std::vector<DatedHoliday> dated = std::vector<DatedHoliday>(kTableSize);  // DatedList
    int dated_count = 0;  // DatedCount: also the number of list rows
    std::vector<ListRow> list_rows = std::vector<ListRow>(kTableSize);
    std::vector<std::string> list_lines = std::vector<std::string>(kTableSize);  // ListLines
    std::array<std::string, kHolidayFormItems + 1> form_items;                   // FormItems 1..11
    int current_entry = 0;                                                       // CurrentEntry
    int spinner_counter = 0;

    // Room in the dated list and its rows for entries 1 to `entries`.
    void MakeRoom(int entries) {
        const std::size_t size = static_cast<std::size_t>(entries) + 1;
        if (dated.size() >= size) return;
        dated.resize(size);
        list_rows.resize(size);
        list_lines.resize(size);
    }

    // The record count lives in record 1's Month word.
    int HolidayCount() const { return holidays[1].month; }
    void SetHolidayCount(int count) { holidays[1].month = static_cast<std::int16_t>(count); }
};

}  // namespace orb::config
