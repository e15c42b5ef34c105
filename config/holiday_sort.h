// Sorting the rows behind the holiday list by name or by date text.
#pragma once

#include <functional>
#include <vector>

#include "common/utilities.h"
#include "config/holiday_tables.h"

namespace orb::config {

inline constexpr int kSortByName = 0;
inline constexpr int kSortByDate = 1;

// Sorts list rows low..high (all three columns move together) on the date text when method is 1,
// on the name otherwise; a quicksort whose pivots come from `random`. `on_step` runs at each step
// of the work (the editor turns its spinner there). Rows with equal keys end in no particular order.
void SortRows(std::vector<ListRow>& rows, int low, int high, int method, RandomSequence& random,
              const std::function<void()>& on_step = {});

}  // namespace orb::config
