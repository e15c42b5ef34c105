/*
 * Supplies one year's row of month and day pairs, from stored numbers for the table years and by
 * calculation for the rest of the supported range. MovableDates makes that choice; the calculated
 * path takes Easter and the Hebrew calendar as its two anchors and drops the year from each
 * result. Both paths fill the columns in the same order, so a caller can use a position without
 * knowing where the row came from.
 */
#include "common/movable_dates.h"

#include <chrono>

#include "common/easter.h"
#include "common/hebrew_calendar.h"

namespace orb {
namespace {

// Row after row: the year, then month and day of each of the fourteen columns. The rows are used
// as they stand, where they repeat a date in two columns or part from the rules of the other years.
constexpr int kTable[] = {
    1992, 3, 3,  3, 4,  4, 12, 4, 18, 4, 16, 4, 17, 4, 19, 5, 24, 5, 28, 6, 7,  6, 14, 9, 28, 10, 7,  12, 20,
    1993, 2, 23, 2, 24, 4, 4,  4, 6,  4, 8,  4, 9,  4, 11, 5, 16, 5, 27, 6, 6,  6, 6,  9, 16, 9,  25, 12, 9,
    1994, 2, 15, 2, 16, 3, 27, 3, 27, 3, 31, 4, 1,  4, 3,  5, 8,  5, 12, 5, 22, 5, 29, 9, 6,  9,  15, 11, 28,
    1995, 2, 28, 3, 1,  4, 9,  4, 15, 4, 13, 4, 14, 4, 16, 5, 21, 5, 25, 6, 4,  6, 11, 9, 25, 10, 4,  10, 18,
    1996, 2, 20, 2, 21, 3, 31, 4, 4,  4, 4,  4, 5,  4, 7,  5, 12, 5, 16, 5, 26, 6, 2,  9, 14, 9,  23, 12, 6,
    1997, 2, 11, 2, 12, 3, 23, 0, 0,  3, 27, 3, 28, 3, 30, 5, 4,  5, 9,  5, 18, 5, 25, 0, 0,  0,  0,  0,  0,
    1998, 2, 24, 2, 25, 4, 5,  0, 0,  4, 9,  4, 10, 4, 12, 5, 17, 5, 21, 5, 31, 6, 7,  0, 0,  0,  0,  0,  0,
    1999, 2, 16, 2, 17, 3, 28, 0, 0,  4, 1,  4, 2,  4, 4,  5, 9,  5, 13, 5, 23, 5, 30, 0, 0,  0,  0,  0,  0,
    2000, 3, 7,  3, 8,  4, 16, 0, 0,  4, 20, 4, 21, 4, 23, 5, 28, 6, 2,  6, 11, 6, 18, 0, 0,  0,  0,  0,  0,
};

// Counting in whole days carries over month ends and leap days: Easter on 23 April 2000 less 47
// days is 7 March.
MonthDay DaysAfter(const Date& date, int days) {
    using namespace std::chrono;
    year_month_day ymd{sys_days{year{date.year} / date.month / date.day} + std::chrono::days{days}};
    return {int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

MonthDay Hebrew(int hebrew_year, int month, int day) {
    Date date = GregorianOfHebrew(hebrew_year, month, day);
    return {date.month, date.day};
}

}  // namespace

MovableRow ComputedMovableDates(int year) {
    const Date easter = WesternEaster(year);
    // Nisan falls in spring, before that new year, so Passover needs the Hebrew year before: for
    // 2000, Tishrei is taken from 5761 and Nisan from 5760.
    const int autumn = year + 3761;  // the Hebrew year that begins with this year's Tishrei
    return MovableRow{
        DaysAfter(easter, -47), DaysAfter(easter, -46), DaysAfter(easter, -7), Hebrew(autumn - 1, kNisan, 15),
        DaysAfter(easter, -3),  DaysAfter(easter, -2),  DaysAfter(easter, 0),  DaysAfter(easter, 35),
        DaysAfter(easter, 39),  DaysAfter(easter, 49),  DaysAfter(easter, 56), Hebrew(autumn, kTishrei, 1),
        Hebrew(autumn, kTishrei, 10), Hebrew(autumn, kKislev, 25),
    };
}

std::optional<MovableRow> MovableDates(int year, const NumberReadHook& on_number) {
    if (!HasMovableDates(year)) return std::nullopt;
    if (year < kTableFirstYear || year > kTableLastYear) return ComputedMovableDates(year);
    constexpr std::size_t kCount = sizeof kTable / sizeof kTable[0];
    std::size_t pos = 0;
    auto read = [&]() {
        if (on_number) on_number();
        return kTable[pos++];
    };
    // Months and days are too small to equal a table year, so comparing each number finds the
    // right row. The match leaves pos on the first month; 1993 is the 30th number read.
    while (pos < kCount && read() != year) {
    }
    // A pair stored as 0, 0, such as the fourth column of 1997, is returned as month 0 and day 0.
    MovableRow row{};
    for (MonthDay& pair : row) {
        pair.month = read();
        pair.day = read();
    }
    return row;
}

}  // namespace orb
