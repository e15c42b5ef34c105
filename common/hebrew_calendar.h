// The arithmetic Hebrew calendar (the fixed calendar of the molad and the four postponements).
#pragma once

#include "common/date.h"

namespace orb {

// Hebrew months counted from Nisan, as the year's festivals count them; Tishrei starts the year's
// numbering. Adar II (13) exists in leap years only.
enum HebrewMonth {
    kNisan = 1,
    kIyyar,
    kSivan,
    kTammuz,
    kAv,
    kElul,
    kTishrei,
    kHeshvan,
    kKislev,
    kTevet,
    kShevat,
    kAdar,
    kAdarII,
};

bool IsHebrewLeapYear(int hebrew_year);

// 353-355 days in a common year, 383-385 in a leap year.
int DaysInHebrewYear(int hebrew_year);

// The Gregorian date of a day of the Hebrew calendar (for Hebrew years from 1).
Date GregorianOfHebrew(int hebrew_year, int month, int day);

}  // namespace orb
