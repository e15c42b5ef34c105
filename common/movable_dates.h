// The built-in table of the movable holidays' dates for 1992 to 2000: fourteen columns a year,
// given to the table-dated Internal holidays by their position in the database.
#pragma once

#include <array>
#include <optional>

#include "common/calendar.h"

namespace orb {

inline constexpr int kMovableFirstYear = 1992;
inline constexpr int kMovableLastYear = 2000;
inline constexpr int kMovableColumns = 14;

using MovableRow = std::array<MonthDay, kMovableColumns>;

// The row of `year`, or nothing outside 1992-2000. The table is searched number by number from
// its start until the year itself is read; `on_number` is called for every number read.
std::optional<MovableRow> MovableDates(int year, const NumberReadHook& on_number = {});

}  // namespace orb
