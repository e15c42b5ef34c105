#include "config/holiday_add.h"

#include "common/calendar.h"
#include "common/utilities.h"
#include "config/holiday_choosers.h"
#include "config/holiday_form.h"
#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

void DatabaseFullNotice(ProgramState& state) {
    Notice(state, " The holiday database is full!       ", " Delete a holiday to add a new one.  ");
}

// Fills the new record r and its dated entry; false when the user backs out.
bool AskNewHoliday(ProgramState& state, int r, int n) {
    HolidayTables& t = state.holiday;
    HolidayRecord& h = t.holidays[r];
    DatedHoliday& e = t.dated[n];

    std::string name;
    EnterHolidayName(state, name);
    if (name.empty()) return false;
    h.holiday_name = PadRight(name, width::kHolidayName);
    e.holiday_name = h.holiday_name;
    t.list_rows[n][kRowName] = name;

    std::string screen;
    EnterScreenTitle(state, screen);
    h.screen_title = PadRight(ToUpper(screen), width::kScreenTitle);
    e.screen_title = h.screen_title;

    int lock = ChooseAuthorLock(state);
    if (lock == 0) return false;
    h.author_lock = lock == 1 ? 1 : 0;

    int on_off = ChooseOnOff(state);
    if (on_off == 0) return false;
    h.on_off = on_off == 1 ? 0 : 2;
    e.on_off = h.on_off;

    int type = ChooseHolidayType(state);
    if (type == 0) return false;
    h.screen_type = static_cast<std::int16_t>(type);

    int month = ChooseMonth(state);
    if (month == 0) return false;
    h.month = static_cast<std::int16_t>(month);
    e.month = month;

    if (h.screen_type == kConstant) {
        h.day = static_cast<std::int16_t>(DayPrompt(state, DaysInMonth(state.current_year, month), ""));
        h.week = WeekForDays(DaysPrompt(state, "1"));
    } else {
        int day = ChooseDay(state);
        if (day == 0) return false;
        h.day = static_cast<std::int16_t>(day);
        int week = ChooseWeek(state);
        if (week == 0) return false;
        h.week = static_cast<std::int16_t>(week);
    }

    h.shift = static_cast<std::int16_t>(ShiftPrompt(state, ""));
    RecomputeEntryDate(state, r);
    RefreshListRow(state, n);
    return true;
}

}  // namespace

void AddHoliday(ProgramState& state) {
    HolidayTables& t = state.holiday;
    // ORBENT.DAT holds 400 records: a further holiday would have nowhere to go.
    if (t.HolidayCount() >= kMaxHolidays) {
        DatabaseFullNotice(state);
        return;
    }
    if (t.HolidayCount() < 1) {
        // An empty database still needs its record 1 to carry the count: an undated Default record.
        t.holidays[1] = HolidayRecord::Blank();
        t.SetHolidayCount(1);
    }

    t.SetHolidayCount(t.HolidayCount() + 1);
    const int r = t.HolidayCount();
    t.holidays[r] = HolidayRecord::Blank();
    t.MakeRoom(t.dated_count + 1);
    const int n = ++t.dated_count;
    t.current_entry = n;
    t.dated[n] = DatedHoliday{
        0, 0, std::string(width::kHolidayName, ' '), std::string(width::kScreenTitle, ' '), 0, r};
    t.list_rows[n][kRowNumber] = RecordNumberText(r);

    if (!AskNewHoliday(state, r, n)) {
        // What was written into record r and row n lies past the tables' ends now.
        --t.dated_count;
        t.SetHolidayCount(t.HolidayCount() - 1);
    }
}

}  // namespace orb::config
