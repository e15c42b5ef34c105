// Printing the holiday list: to the print spooler or to HOLIDAY.LST in the working directory, its
// text made by holiday_list_format.h.
#pragma once

#include "config/program_state.h"

namespace orb::config {

inline constexpr const char* kHolidayListFile = "HOLIDAY.LST";

// Asks for printer or disk file and writes the list rows in their present order, echoing each
// row on a black page. Expects the caller's " ESCape Cancels! " band to be open and removes it.
// A printer failure offers RETRY or CANCEL on any line; CANCEL ends the job, printing nothing.
void PrintHolidayList(ProgramState& state);

}  // namespace orb::config
