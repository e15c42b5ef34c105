// The texts of the holiday list: numbers as the console prints them, date and record-number
// texts, and the display line of a list row.
#pragma once

#include <string>
#include <string_view>

namespace orb::config {

// A number as the console prints it: a blank for the sign of a positive number, then the digits.
std::string NumberText(int value);
// The leading number of a text ("", "-" and text without digits count as 0); leading blanks skipped.
int TextValue(std::string_view text);

// "07/04": month and day with a leading 0 below 10; "00/00" for a table pair 0, 0.
std::string DateText(int month, int day);
// " 12 ": a blank, the number, filled with blanks to 4 characters.
std::string RecordNumberText(int record);
// The list window's line: mark, record number, two blanks, date, two blanks, the trimmed name,
// filled with blanks to 45 characters.
std::string DisplayLine(bool on, std::string_view record_text, std::string_view date_text,
                        std::string_view name);

}  // namespace orb::config
