// Building this year's dated list and the list rows and lines behind the holiday window.
#pragma once

#include "config/program_state.h"

namespace orb::config {

// DatedList 1..DatedCount for the current year from Holidays 1..HolidayCount; the table-dated
// Internal holidays come last, with a Spinner step for every table number read and every pairing.
void BuildDatedList(ProgramState& state);
// BuildDatedList, the list rows, then RebuildArray; closes the caller's message band.
void FixArray(ProgramState& state);
// The display lines from the list rows; closes the caller's message band.
void RebuildArray(ProgramState& state);

// Opens the two-row message band over rows 21-22 that the long steps write into.
void OpenMessageBand(ProgramState& state);

}  // namespace orb::config
