// Changing an existing holiday through its form of nine fields, refusing what the record's type or
// its Author Lock forbids, and keeping the holiday's dated entry and its list row up to date (the
// add sequence does the same through the last two).
#pragma once

#include "config/program_state.h"

namespace orb::config {

// The form of list row `row`; open until OK or ESC in one of its choosers.
void HolidayForm(ProgramState& state, int row);

// FormItems 1..11 from the row's record and the current dated entry; a Constant holiday's Week
// item says how many days it lasts. A Variable holiday with a week outside 1-5 has its Week
// repaired to 1.
void FillFormItems(ProgramState& state, int row);

// Re-dates the current dated entry from record `record`: the single date of a Constant or
// Variable holiday.
void RecomputeEntryDate(ProgramState& state, int record);

// List row `row` from the current dated entry: its date text and display line.
void RefreshListRow(ProgramState& state, int row);

}  // namespace orb::config
