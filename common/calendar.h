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
    int days = 1;              // how many days it lasts from month/day: 2 to 365 for a season
    int year = 0;              // the year month/day lie in: the year dated, the one before when carried over
    bool carried_over = false;  // a season begun the year before the year dated, ending in it
};

// The longest a season lasts.
inline constexpr int kMaxSeasonDays = 365;

// How many days a holiday lasts from its date. A Constant record other than record 1 (whose Month
// word is the record count) keeps its length in its Week word, unused by one-day holidays: 2 to
// 365 is a season that long; any other Week, and every other record, is one day.
int LastingDays(const HolidayRecord& record, int record_number);

// Whether a dated holiday is on month/day of the year its list was dated for: a one-day holiday on
// its date, a season on any of its days from a first day that is a day of the calendar.
bool FallsOn(const DatedHoliday& holiday, int month, int day);

// A season's last day, across a year end when it gets there; a one-day holiday's own date.
Date LastDay(const DatedHoliday& holiday);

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
    // File order, the table-dated Internal holidays last. A season whose days of the year before
    // reach into `year` comes in twice: carried over from that year, then dated in this one.
    std::vector<DatedHoliday> dated;
    std::vector<DatedHoliday> queue;  // the table-dated Internal holidays, in file order
};

// Dates every record of the database for `year`, with any number of occurrences. More than 14
// table-dated Internal holidays is failure 9.
DatedLists DateHolidays(int year, const std::vector<HolidayRecord>& holidays, const NumberReadHook& on_number = {});

}  // namespace orb
