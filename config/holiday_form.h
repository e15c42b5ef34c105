// Creating one holiday through a sequence of prompts, and changing an existing one through its
// form of nine fields, refusing what the record's type or its Author Lock forbids. Both keep the
// holiday's dated entry and its list row up to date.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// Adds one holiday at the end of the database and of the list, or nothing when the user backs
// out (an empty name or ESC in a chooser). A full database is refused with a notice.
void AddHoliday(ProgramState& state);

// The form of list row `row`; open until OK or ESC in one of its choosers.
void HolidayForm(ProgramState& state, int row);

// FormItems 1..11 from the row's record and the current dated entry. A Variable holiday with a
// week outside 1-5 has its Week repaired to 1.
void FillFormItems(ProgramState& state, int row);

// Re-dates the current dated entry from record `record`: the single date of a Constant or
// Variable holiday.
void RecomputeEntryDate(ProgramState& state, int record);

// List row `row` from the current dated entry: its date text and display line.
void RefreshListRow(ProgramState& state, int row);

}  // namespace orb::config
