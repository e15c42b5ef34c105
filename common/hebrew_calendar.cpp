#include "common/hebrew_calendar.h"

#include <chrono>

namespace orb {
namespace {

// Day numbers count days from 1 January of year 1 (proleptic Gregorian) as day 1.
constexpr long kEpoch = -1373427;             // 1 Tishrei of Hebrew year 1
constexpr long kDayNumberOf1970 = 719163;     // 1 January 1970
constexpr long kPartsPerDay = 25920;          // 24 hours of 1080 parts
constexpr long kMonthParts = 13753;           // a mean lunar month beyond 29 days, in parts

// Days from the epoch to the new year's day of `year`: the molad of Tishrei of year 1 (5 hours 204
// parts into its day) and the mean months since, six hours later so that a molad at or after noon
// falls to the next day; then a new year that would fall on a Sunday, Wednesday or Friday moves on.
long ElapsedDays(long year) {
    long months = (235 * year - 234) / 19;
    long parts = 12084 + kMonthParts * months;
    long days = 29 * months + parts / kPartsPerDay;
    return (3 * (days + 1)) % 7 < 3 ? days + 1 : days;
}

// The two remaining postponements keep every year within 353-355 or 383-385 days.
long YearLengthCorrection(long year) {
    long before = ElapsedDays(year - 1);
    long now = ElapsedDays(year);
    long after = ElapsedDays(year + 1);
    if (after - now == 356) return 2;
    if (now - before == 382) return 1;
    return 0;
}

long NewYear(long year) { return kEpoch + ElapsedDays(year) + YearLengthCorrection(year); }

int LastMonth(int year) { return IsHebrewLeapYear(year) ? kAdarII : kAdar; }

int DaysInMonth(int year, int month) {
    int length = DaysInHebrewYear(year);
    switch (month) {
        case kIyyar: case kTammuz: case kElul: case kTevet: case kAdarII: return 29;
        case kAdar: return IsHebrewLeapYear(year) ? 30 : 29;
        case kHeshvan: return length % 10 == 5 ? 30 : 29;  // a full year: 355 or 385 days
        case kKislev: return length % 10 == 3 ? 29 : 30;   // a deficient year: 353 or 383 days
        default: return 30;
    }
}

long DayNumber(int year, int month, int day) {
    long n = NewYear(year) + day - 1;
    if (month < kTishrei) {
        for (int m = kTishrei; m <= LastMonth(year); ++m) n += DaysInMonth(year, m);
        for (int m = kNisan; m < month; ++m) n += DaysInMonth(year, m);
    } else {
        for (int m = kTishrei; m < month; ++m) n += DaysInMonth(year, m);
    }
    return n;
}

}  // namespace

bool IsHebrewLeapYear(int hebrew_year) { return (7L * hebrew_year + 1) % 19 < 7; }

int DaysInHebrewYear(int hebrew_year) { return static_cast<int>(NewYear(hebrew_year + 1) - NewYear(hebrew_year)); }

Date GregorianOfHebrew(int hebrew_year, int month, int day) {
    using namespace std::chrono;
    year_month_day ymd{sys_days{days{DayNumber(hebrew_year, month, day) - kDayNumberOf1970}}};
    return Date{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

}  // namespace orb
