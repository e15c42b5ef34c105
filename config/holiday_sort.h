// Sorting the rows behind the holiday list by name or by date text.
#pragma once

#include "config/program_state.h"

namespace orb::config {

inline constexpr int kSortByName = 0;
inline constexpr int kSortByDate = 1;

// Sorts list rows low..high (all three columns move together) on the date text when method is 1,
// on the name otherwise; a quicksort with a random pivot, the spinner turning as it goes.
// Rows with equal keys end in no particular order.
void SortRows(ProgramState& state, int low, int high, int method);

}  // namespace orb::config
