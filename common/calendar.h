// Calendar arithmetic and the dating of holidays. Weekdays are numbered 1 = Friday to 7 = Thursday
// everywhere (the Day field of Variable holidays uses the same numbering).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/movable_dates.h"
#include "common/records.h"

namespace orb {

// Today's local date (the system date "mm-dd-yyyy" of old).
Date ReadToday();

// Weekday number 1-7 by the leap-every-four-years rule. Month below 1 is failure 5; a month above
// 12 reads its offset as 0.
int DayOfWeek(int year, int month, int day);

// 31, 30, 29 or 28; 0 for a month number outside 1-12. Every fourth year is a leap year.
int DaysInMonth(int year, int month);

// Whether month/day is a day of `year` (a shifted date may stand at 03/32, the table's at 00/00).
bool IsRealDay(int year, int month, int day);

// First day of week 1-4 of a month: 1, 8, 15, 22; 0 for any other week.
int WeekStart(int week);

// Moves a date produced by a shift back into its month's range, wrapping the month but not the
// year; a date still outside its month after the two steps stays as it is.
MonthDay NormaliseDate(int year, int month, int day);

// One dated occurrence of a holiday in the current year.
struct DatedHoliday {
    int month = 0;  // both 0 for a table pair 0, 0
    int day = 0;
    std::string holiday_name;  // 30, as stored
    std::string screen_title;  // 12, as stored
    int on_off = 0;            // 0 = on
    int record_number = 0;     // 1-based index into the holiday table
};

// The movable-holiday table has a column for each of 14 holidays.
inline constexpr std::size_t kMaxQueued = 14;

// What DateHoliday finds for one record: its dates, or that it waits for a table date.
struct HolidayDates {
    std::vector<MonthDay> dates;
    bool queued = false;  // a table-dated Internal holiday
};

// Special Screen Title codes of Internal holidays.
inline constexpr const char* kFridayThe13thCode = "QZ3074";
inline constexpr const char* kAprilWednesdayCode = "QZ3225";

HolidayDates DateHoliday(int year, const HolidayRecord& record);

struct DatedLists {
    std::vector<DatedHoliday> dated;  // file order, the table-dated Internal holidays last
    std::vector<DatedHoliday> queue;  // the table-dated Internal holidays, in file order
};

// Dates every record of the database for `year`, with any number of occurrences. More than 14
// table-dated Internal holidays is failure 9.
DatedLists DateHolidays(int year, const std::vector<HolidayRecord>& holidays, const NumberReadHook& on_number = {});

}  // namespace orb
