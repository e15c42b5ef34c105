// Holiday records as tests write them: one builder for every field a test sets, the three dated
// kinds in their usual shapes, and a database with its record 1 in front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/records.h"

namespace orb::testing {

// A blank record with these fields set; what a test leaves out stays as a blank record has it.
inline HolidayRecord MakeHoliday(const std::string& name, const std::string& title, int type, int month = 0,
                                 int day = 0, int week = 0, int shift = 0, int on_off = 0, int lock = 0) {
    HolidayRecord h = HolidayRecord::Blank();
    h.holiday_name = name;
    h.screen_title = title;
    h.screen_type = static_cast<std::int16_t>(type);
    h.month = static_cast<std::int16_t>(month);
    h.day = static_cast<std::int16_t>(day);
    h.week = static_cast<std::int16_t>(week);
    h.shift = static_cast<std::int16_t>(shift);
    h.on_off = static_cast<std::int16_t>(on_off);
    h.author_lock = static_cast<std::int16_t>(lock);
    return h;
}

// A fixed day of the year, showing SCREEN.BBS.
inline HolidayRecord Constant(const std::string& name, int month, int day, int shift = 0, int on_off = 0,
                              int lock = 0) {
    return MakeHoliday(name, "SCREEN.BBS", kConstant, month, day, 0, shift, on_off, lock);
}

// A fixed day that starts a season of `days` days (kept in the Week word), showing SCREEN.BBS.
inline HolidayRecord Season(const std::string& name, int month, int day, int days, int shift = 0) {
    return MakeHoliday(name, "SCREEN.BBS", kConstant, month, day, days, shift);
}

// The `week`-th of weekday `weekday` (numbered as the Day field holds it) in `month`, showing
// SCREEN.BBS.
inline HolidayRecord Variable(const std::string& name, int month, int weekday, int week, int shift = 0) {
    return MakeHoliday(name, "SCREEN.BBS", kVariable, month, weekday, week, shift);
}

// A holiday dated by the program's own rule for `title`.
inline HolidayRecord Internal(const std::string& name, const std::string& title) {
    return MakeHoliday(name, title, kInternal);
}

// Record 1, an undated Default record whose Month is the count, followed by `holidays`.
inline std::vector<HolidayRecord> Database(std::vector<HolidayRecord> holidays) {
    holidays.insert(holidays.begin(), MakeHoliday("Record count", "", kDefault));
    holidays[0].month = static_cast<std::int16_t>(holidays.size());
    return holidays;
}

}  // namespace orb::testing
