// The small choosers and entry windows of the holiday form and the add sequence, and the notice
// that refuses a change to an Internal or locked holiday. Each chooser returns 1..n, or 0 for ESC.
#pragma once

#include <cstdint>
#include <string>

#include "config/program_state.h"

namespace orb::config {

int ChooseDay(ProgramState& state);          // weekday 1 (Friday) to 7 (Thursday)
int ChooseMonth(ProgramState& state);        // 1 to 12
int ChooseWeek(ProgramState& state);         // 1 to 5, 5 = the last week
int ChooseAuthorLock(ProgramState& state);   // 1 locked, 2 unlocked
int ChooseOnOff(ProgramState& state);        // 1 on, 2 off
int ChooseHolidayType(ProgramState& state);  // 1 Constant, 2 Variable

// Entry windows: `text` is the initial text and receives what was entered (leading blanks removed;
// ESC keeps the edit, as the field does).
void EnterHolidayName(ProgramState& state, std::string& text);
void EnterScreenTitle(ProgramState& state, std::string& text);
// Asks for a day of the month until the value lies between 1 and `limit`; cannot be cancelled.
int DayPrompt(ProgramState& state, int limit, const std::string& initial);
// Asks how many days a holiday lasts until the value lies between 1 and 365; cannot be cancelled.
int DaysPrompt(ProgramState& state, const std::string& initial);
// The Week word that stores a holiday's length: 0 for one day, as every one-day holiday has it.
std::int16_t WeekForDays(int days);
// Asks once for a signed shift of up to three characters; "" and "-" give 0.
int ShiftPrompt(ProgramState& state, const std::string& initial);

// " This holiday is Internal or Locked " ... in an OK box.
void LockedNotice(ProgramState& state);

}  // namespace orb::config
