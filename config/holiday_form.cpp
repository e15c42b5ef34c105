#include "config/holiday_form.h"

#include <array>
#include <span>

#include "common/calendar.h"
#include "common/utilities.h"
#include "config/holiday_choosers.h"
#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

// The empty first name lets the stored numbers 1 to 12 serve as indexes; the two tables below work
// the same way.
constexpr std::array<const char*, 13> kMonthNames = {"",        "January",  "February", "March",  "April",
                                                     "May",     "June",     "July",     "August", "September",
                                                     "October", "November", "December"};
constexpr std::array<const char*, 8> kWeekdayNames = {"",       "Friday",  "Saturday",  "Sunday",
                                                      "Monday", "Tuesday", "Wednesday", "Thursday"};
constexpr std::array<const char*, 6> kWeekNames = {"", "1st", "2nd", "3rd", "4th", "Last"};

std::string ShiftText(int shift) {
    std::string text = shift < 0 ? "-" : "";
    text += std::to_string(shift < 0 ? -shift : shift);
    return text;
}

// The dated entry the form works on: the row's own date among the record's entries (a Friday the
// 13th holiday has several), else the record's last entry; 0 when the record has none.
int FindEntry(const HolidayTables& t, int record, const std::string& date_text) {
    // A record with entries in February and March, opened from its March row, gives the March
    // entry; a date text matching neither gives the last one seen. With 0 the form works on
    // dated[0], outside the listed range 1 to dated_count.
    int last = 0;
    for (int i = 1; i <= t.dated_count; ++i) {
        if (t.dated[i].record_number != record) continue;
        if (DateText(t.dated[i].month, t.dated[i].day) == date_text) return i;
        last = i;
    }
    return last;
}

// What an item of the form asks of the holiday before it changes anything; a holiday that does
// not qualify gets the locked notice.
enum class Needs {
    kNothing,
    kEditable,        // not Internal, not author-locked, not record 1
    kEditableByRule,  // editable and Constant or Variable
};
constexpr std::array<Needs, kHolidayFormItems + 1> kItemNeeds = {
    Needs::kNothing,         // (no item 0)
    Needs::kEditable,        // 1 Holiday Name
    Needs::kEditable,        // 2 Screen Title
    Needs::kNothing,         // 3 Author Lock
    Needs::kNothing,         // 4 On/Off Switch
    Needs::kEditableByRule,  // 5 Screen Type
    Needs::kEditable,        // 6 Month
    Needs::kEditableByRule,  // 7 Day
    Needs::kEditableByRule,  // 8 Week, or how many days a Constant holiday lasts
    Needs::kEditable,        // 9 Shift
    Needs::kNothing,         // 10 the rule
    Needs::kNothing,         // 11 OK
};

// The choice a holiday that does not qualify stands for.
constexpr int kRefused = -1;

bool Qualifies(Needs needs, const HolidayRecord& h, int record) {
    // Record 1 carries the record count in its Month word: it is never changed here, whatever its
    // type says.
    const bool editable = h.screen_type < kInternal && h.author_lock != 1 && record != 1;
    switch (needs) {
        case Needs::kNothing:
            return true;
        case Needs::kEditable:
            return editable;
        case Needs::kEditableByRule:
            return editable && (h.screen_type == kConstant || h.screen_type == kVariable);
    }
    return false;
}

}  // namespace

void FillFormItems(ProgramState& state, int row) {
    HolidayTables& t = state.holiday;
    const int record = TextValue(t.list_rows[row][kRowNumber]);
    HolidayRecord& h = t.holidays[record];
    const DatedHoliday& e = t.dated[t.current_entry];
    auto& items = t.form_items;

    items[1] = " Holiday Name: " + h.holiday_name;
    items[2] = " Screen Title: " + h.screen_title;
    items[3] = h.author_lock == 1 ? " Author Lock: YES " : " Author Lock: NO  ";
    items[4] = h.on_off != 0 ? " On/Off Switch: OFF " : " On/Off Switch: ON ";
    static constexpr std::array<const char*, 4> kTypes = {
        " Screen Type: Default  ", " Screen Type: Constant ", " Screen Type: Variable ",
        " Screen Type: Internal "};
    if (h.screen_type >= 0 && h.screen_type <= 3) items[5] = kTypes[h.screen_type];

    int month = h.screen_type == kInternal ? e.month : h.month;
    if (month >= 1 && month <= 12) items[6] = std::string(" Month: ") + kMonthNames[month] + " ";

    switch (h.screen_type) {
        case kConstant:
            items[7] = " Day: " + NumberText(h.day);
            break;
        case kInternal:
            items[7] = " Day: " + NumberText(e.day);
            break;
        case kVariable:
            if (h.day >= 1 && h.day <= 7) items[7] = std::string(" Day: ") + kWeekdayNames[h.day] + " ";
            break;
        case kDefault:
            items[7] = " Day: n/a ";
            break;
        default:
            break;
    }

    if (h.screen_type == kVariable) {
        if (h.week < 1 || h.week > 5) h.week = 1;
        items[8] = std::string(" Week: ") + kWeekNames[h.week] + " ";
    } else if (h.screen_type == kConstant) {
        items[8] = " Days: " + std::to_string(LastingDays(h, record)) + " ";
    } else {
        items[8] = " Week: n/a ";
    }

    items[9] = h.shift != 0 ? " Shift: " + NumberText(h.shift) : " Shift: n/a ";
    items[10] = std::string(kHolidayFormWidth, static_cast<char>(196));
    items[11] = std::string(23, ' ') + "OK" + std::string(21, ' ');
    for (int i = 1; i <= kHolidayFormItems; ++i)
        if (items[i].size() < kHolidayFormWidth) items[i] = PadRight(items[i], kHolidayFormWidth);
}

void RecomputeEntryDate(ProgramState& state, int record) {
    HolidayTables& t = state.holiday;
    HolidayDates found = DateHoliday(state.current_year, t.holidays[record]);
    if (found.dates.empty()) return;
    DatedHoliday& e = t.dated[t.current_entry];
    e.month = found.dates.front().month;
    e.day = found.dates.front().day;
    e.days = LastingDays(t.holidays[record], record);
    e.year = state.current_year;
}

void RefreshListRow(ProgramState& state, int row) {
    HolidayTables& t = state.holiday;
    const DatedHoliday& e = t.dated[t.current_entry];
    auto& cols = t.list_rows[row];
    cols[kRowDate] = DateText(e.month, e.day);
    // Composed from the columns, so the date column has to be set first, and the name column must
    // already hold the present name.
    t.list_lines[row] = DisplayLine(e.on_off == 0, cols[kRowNumber], cols[kRowDate], cols[kRowName]);
}

void HolidayForm(ProgramState& state, int row) {
    HolidayTables& t = state.holiday;
    const int r = TextValue(t.list_rows[row][kRowNumber]);
    t.current_entry = FindEntry(t, r, t.list_rows[row][kRowDate]);
    std::string title = " " + t.list_rows[row][kRowName] + " ";
    FillFormItems(state, row);
    int start = 1;

    for (;;) {
        int choice = Menu(state, look::kMagentaBarMenu, title, 5, 16,
                          std::span<const std::string>(t.form_items.data() + 1, kHolidayFormItems), start);
        if (choice == 0) {
            start = 1;
            continue;
        }

        HolidayRecord& h = t.holidays[r];
        DatedHoliday& e = t.dated[t.current_entry];
        const bool internal = h.screen_type >= kInternal;
        const bool constant = h.screen_type == kConstant;
        const Needs needs = choice >= 1 && choice <= kHolidayFormItems ? kItemNeeds[choice] : Needs::kNothing;

        switch (Qualifies(needs, h, r) ? choice : kRefused) {
            case kRefused:
                LockedNotice(state);
                break;
            case 1: {
                std::string name = Trim(h.holiday_name);
                EnterHolidayName(state, name);
                h.holiday_name = PadRight(name, width::kHolidayName);
                e.holiday_name = h.holiday_name;
                t.list_rows[row][kRowName] = name;
                break;
            }
            case 2: {
                std::string screen = Trim(h.screen_title);
                EnterScreenTitle(state, screen);
                h.screen_title = PadRight(ToUpper(screen), width::kScreenTitle);
                e.screen_title = h.screen_title;
                break;
            }
            case 3:
                if (!internal) h.author_lock = h.author_lock == 1 ? 0 : 1;
                break;
            case 4:
                h.on_off = h.on_off == 1 ? 0 : 1;
                e.on_off = h.on_off;
                break;
            case 5:
                if (constant) {
                    h.screen_type = kVariable;
                    if (h.day > 7) h.day = 7;
                    h.week = 1;
                } else {
                    h.screen_type = kConstant;
                    h.week = 0;
                }
                RecomputeEntryDate(state, r);
                break;
            case 6: {
                int month = ChooseMonth(state);
                if (month == 0) return;
                h.month = static_cast<std::int16_t>(month);
                RecomputeEntryDate(state, r);
                break;
            }
            case 7:
                if (constant) {
                    h.day = static_cast<std::int16_t>(
                        DayPrompt(state, DaysInMonth(state.current_year, h.month), std::to_string(h.day)));
                } else {
                    int day = ChooseDay(state);
                    if (day == 0) return;
                    h.day = static_cast<std::int16_t>(day);
                }
                RecomputeEntryDate(state, r);
                break;
            case 8: {
                if (constant) {
                    h.week = WeekForDays(DaysPrompt(state, std::to_string(LastingDays(h, r))));
                } else {
                    int week = ChooseWeek(state);
                    if (week == 0) return;
                    h.week = static_cast<std::int16_t>(week);
                }
                RecomputeEntryDate(state, r);
                break;
            }
            case 9:
                h.shift = static_cast<std::int16_t>(ShiftPrompt(state, ShiftText(h.shift)));
                RecomputeEntryDate(state, r);
                break;
            case 11:
                RefreshListRow(state, row);
                return;
            default:
                break;
        }
        FillFormItems(state, row);
        start = choice;
    }
}

}  // namespace orb::config
