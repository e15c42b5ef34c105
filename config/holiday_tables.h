// The holiday editor's tables: the database in memory, this year's dated list, the rows and lines
// behind the list window and the form's item texts. They are allocated once for the whole run and
// indexed from 1 like the records of ORBENT.DAT; index 0 is never used.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/records.h"

namespace orb::config {

struct ProgramState;

inline constexpr int kTableSize = kMaxHolidays + 1;
inline constexpr int kFormItemCount = 11;
inline constexpr std::size_t kFormItemWidth = 46;
inline constexpr std::size_t kListLineWidth = 45;

// The check mark of a holiday that is on.
inline constexpr char kOnMark = static_cast<char>(251);

// Columns of a list row.
enum ListColumn { kRowName = 1, kRowDate = 2, kRowNumber = 3 };

struct HolidayTables {
    std::array<HolidayRecord, kTableSize> holidays;  // record k of ORBENT.DAT at index k
    std::array<DatedHoliday, kTableSize> dated;      // DatedList
    int dated_count = 0;                             // DatedCount: also the number of list rows
    std::array<std::array<std::string, 4>, kTableSize> list_rows;  // ListRows(i, 1..3)
    std::array<std::string, kTableSize> list_lines;                // ListLines
    std::array<std::string, kFormItemCount + 1> form_items;        // FormItems 1..11
    int current_entry = 0;                                         // CurrentEntry
    int spinner_counter = 0;

    // The record count lives in record 1's Month word.
    int HolidayCount() const { return holidays[1].month; }
    void SetHolidayCount(int count) { holidays[1].month = static_cast<std::int16_t>(count); }
};

// A number as the console prints it: a blank for the sign of a positive number, then the digits.
std::string NumberText(int value);
// The leading number of a text ("", "-" and text without digits count as 0); leading blanks skipped.
int TextValue(std::string_view text);

// "07/04": month and day with a leading 0 below 10; "00/00" for a table pair 0, 0.
std::string DateText(int month, int day);
// " 12 ": a blank, the number, filled with blanks to 4 characters.
std::string RecordNumberText(int record);
// The list window's line: mark, record number, two blanks, date, two blanks, the trimmed name,
// filled with blanks to 45 characters.
std::string DisplayLine(bool on, std::string_view record_text, std::string_view date_text,
                        std::string_view name);

// DatedList 1..DatedCount for the current year from Holidays 1..HolidayCount; the table-dated
// Internal holidays come last, with a Spinner step for every table number read and every pairing.
void BuildDatedList(ProgramState& state);
// BuildDatedList, the list rows, then RebuildArray; closes the caller's message band.
void FixArray(ProgramState& state);
// The display lines from the list rows; closes the caller's message band.
void RebuildArray(ProgramState& state);

// Opens the two-row message band over rows 21-22 that the long steps write into.
void OpenMessageBand(ProgramState& state);

}  // namespace orb::config
