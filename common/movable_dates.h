// The dates of the fourteen movable holidays of a year, given to the table-dated Internal holidays
// by their position in the database: the built-in table for 1992 to 2000, and for the other years
// from 1901 to 2099 the same columns worked out from Easter and the Hebrew calendar.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "common/date.h"

namespace orb {

// The years the weekday rule (every fourth year a leap year) gets right, and so the years dated.
inline constexpr int kMovableFirstYear = 1901;
inline constexpr int kMovableLastYear = 2099;
inline constexpr int kTableFirstYear = 1992;
inline constexpr int kTableLastYear = 2000;
inline constexpr int kMovableColumns = 14;

using MovableRow = std::array<MonthDay, kMovableColumns>;

// Called once for every number the table lookup reads (the configuration program's spinner).
using NumberReadHook = std::function<void()>;

inline bool HasMovableDates(int year) { return year >= kMovableFirstYear && year <= kMovableLastYear; }

// The row of `year`, or nothing outside 1901-2099. For 1992-2000 the table is searched number by
// number from its start until the year itself is read, `on_number` called for every number read;
// other years are worked out and read nothing.
std::optional<MovableRow> MovableDates(int year, const NumberReadHook& on_number = {});

// The row as worked out for any year 1901-2099, each date in that year. Columns 1-3 and 5-11:
// Easter Sunday less 47, 46, 7, 3 and 2 days, Easter itself, and 35, 39, 49 and 56 days after;
// column 4 the first day of Passover (15 Nisan); 12-14 Rosh Hashanah, Yom Kippur and the first day
// of Hanukkah (1 and 10 Tishrei, 25 Kislev) of the Hebrew year that begins in the autumn.
MovableRow ComputedMovableDates(int year);

}  // namespace orb
