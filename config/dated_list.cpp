#include "config/dated_list.h"

#include <vector>

#include "common/movable_dates.h"
#include "config/holiday_rows.h"
#include "config/spinner.h"

namespace orb::config {
namespace {

void Bell(ProgramState& state) {
    state.console.Print("\a");
}

}  // namespace

void OpenMessageBand(ProgramState& state) {
    ui::OpenWindow(state.console, 21, 5, 22, 30, 30, 0, 1);
}

void BuildDatedList(ProgramState& state) {
    HolidayTables& t = state.holiday;
    int count = t.HolidayCount();
    std::vector<HolidayRecord> records;
    if (count > 0) records.assign(t.holidays.begin() + 1, t.holidays.begin() + 1 + count);

    DatedLists lists = DateHolidays(state.current_year, records, [&state] { Spinner(state); });
    t.dated_count = 0;
    t.MakeRoom(static_cast<int>(lists.dated.size()));
    std::size_t table_dated_from = lists.dated.size();
    if (HasMovableDates(state.current_year)) table_dated_from -= lists.queue.size();
    for (std::size_t i = 0; i < lists.dated.size(); ++i) {
        if (i >= table_dated_from) Spinner(state);
        // A season is listed once, on its first day in this year.
        if (lists.dated[i].carried_over) continue;
        t.dated[++t.dated_count] = std::move(lists.dated[i]);
    }
}

void FixArray(ProgramState& state) {
    HolidayTables& t = state.holiday;
    BuildDatedList(state);
    Bell(state);
    state.console.Locate(21, 8);
    state.console.Print(" Fixing the Array!   ");
    for (int i = 1; i <= t.dated_count; ++i) {
        Spinner(state);
        const DatedHoliday& entry = t.dated[i];
        t.list_rows[i][kRowName] = entry.holiday_name;
        t.list_rows[i][kRowNumber] = RecordNumberText(entry.record_number);
        t.list_rows[i][kRowDate] = DateText(entry.month, entry.day);
    }
    // This also closes the message band, so FixArray must not close it itself.
    RebuildArray(state);
}

void RebuildArray(ProgramState& state) {
    HolidayTables& t = state.holiday;
    Bell(state);
    state.console.Locate(21, 8);
    state.console.Print(" Rebuilding the Array! ");
    for (int i = 1; i <= t.dated_count; ++i) {
        Spinner(state);
        const auto& row = t.list_rows[i];
        int record = TextValue(row[kRowNumber]);
        // The record number comes back from the row's text, so it is range-checked before it
        // indexes the table; a number outside the table shows as off.
        bool on = record >= 1 && record < kTableSize && t.holidays[record].on_off == 0;
        t.list_lines[i] = DisplayLine(on, row[kRowNumber], row[kRowDate], row[kRowName]);
    }
    Bell(state);
    ui::CloseWindow(state.console);
}

}  // namespace orb::config
