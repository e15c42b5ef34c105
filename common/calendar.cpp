#include "common/calendar.h"

#include <ctime>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"

namespace orb {
namespace {

// Days before month m beyond 28 for each earlier month, two digits a month.
constexpr const char* kMonthOffsets = "000303060811131619212426";

// March reads characters 4 and 5, "03": 28 * 2 + 3 = 59 days lie before 1 March in a common year.
int MonthOffset(int month) {
    if (month < 1 || month > 12) return 0;
    return (kMonthOffsets[2 * month - 2] - '0') * 10 + (kMonthOffsets[2 * month - 1] - '0');
}

// DayOfWeek counts the leap days of earlier years as (y - 1) / 4, which matches this rule;
// changing one alone would put weekdays out of step with month lengths.
bool IsLeap(int year) { return year % 4 == 0; }

int DayOfYear(int year, int month, int day) {
    for (int m = 1; m < month; ++m) day += DaysInMonth(year, m);
    return day;
}

int DaysInYear(int year) { return IsLeap(year) ? 366 : 365; }

// The date `days` after a day of the calendar.
Date DaysAfter(Date date, int days) {
    date.day += days;
    while (date.day > DaysInMonth(date.year, date.month)) {
        date.day -= DaysInMonth(date.year, date.month);
        if (++date.month == 13) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

int WeekdayDay(int year, const HolidayRecord& r) {
    int wanted = r.day;
    // Week 5 means the last such weekday, counted back from the month's end. If the 31st is
    // weekday 2 and 5 is wanted, the day is 31 - (2 + 7 - 5) = 27.
    if (r.week == 5) {
        int last = DaysInMonth(year, r.month);
        int g = DayOfWeek(year, r.month, last);
        if (g == wanted) return last;
        if (g > wanted) return last - (g - wanted);
        return last - (g + 7 - wanted);
    }
    int f = DayOfWeek(year, r.month, 1);
    // Day s has the same weekday as the 1st. With f = 6, wanted = 2 and week 3, the day is 15 + (2
    // + 7 - 6) = 18.
    int s = WeekStart(r.week);
    if (f == wanted) return s;
    if (f < wanted) return s + (wanted - f);
    return s + (wanted + 7 - f);
}

}  // namespace

Date ReadToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int DayOfWeek(int year, int month, int day) {
    if (month < 1) throw Failure(failure::kIllegalFunctionCall);
    long y = year;
    long leap = (month > 2 && IsLeap(year)) ? 1 : 0;
    // 1 January 2024 gives 738760 + 505 + 1 = 739266, remainder 3, so weekday 4, a Monday. This
    // year's own leap day counts only from March on.
    long n = 365 * y + (y - 1) / 4 + 28L * (month - 1) + MonthOffset(month) + leap + day;
    long mod = n % 7;
    // The remainder takes the sign of n, so a negative one is lifted into 0-6 before 1 is added.
    if (mod < 0) mod += 7;
    return static_cast<int>(mod) + 1;
}

bool IsRealDay(int year, int month, int day) { return day >= 1 && day <= DaysInMonth(year, month); }

int DaysInMonth(int year, int month) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 4: case 6: case 9: case 11: return 30;
        case 2: return IsLeap(year) ? 29 : 28;
        default: return 0;
    }
}

int WeekStart(int week) {
    switch (week) {
        case 1: return 1;
        case 2: return 8;
        case 3: return 15;
        case 4: return 22;
        default: return 0;
    }
}

MonthDay NormaliseDate(int year, int month, int day) {
    if (day < 1) {
        // Goes back one month at most: 0 January becomes 31 December.
        month = month - 1;
        if (month == 0) month = 12;
        day += DaysInMonth(year, month);
        return {month, day};
    }
    // The second step lets a long shift cross February: in a common year 61 January becomes 30
    // February, then 2 March.
    for (int step = 0; step < 2 && day > DaysInMonth(year, month); ++step) {
        day -= DaysInMonth(year, month);
        month = month + 1;
        if (month == 13) month = 1;
    }
    return {month, day};
}

int LastingDays(const HolidayRecord& r, int record_number) {
    if (r.screen_type != kConstant || record_number == 1) return 1;
    return r.week >= 2 && r.week <= kMaxSeasonDays ? r.week : 1;
}

bool FallsOn(const DatedHoliday& h, int month, int day) {
    if (h.days <= 1) return h.month == month && h.day == day;
    const int year = h.carried_over ? h.year + 1 : h.year;
    if (!IsRealDay(h.year, h.month, h.day) || !IsRealDay(year, month, day)) return false;
    int after = DayOfYear(year, month, day) - DayOfYear(h.year, h.month, h.day);
    if (h.carried_over) after += DaysInYear(h.year);
    return after >= 0 && after < h.days;
}

Date LastDay(const DatedHoliday& h) {
    if (h.days <= 1 || !IsRealDay(h.year, h.month, h.day)) return {h.year, h.month, h.day};
    return DaysAfter({h.year, h.month, h.day}, h.days - 1);
}

namespace {

// DateHoliday into `out`, emptied first: dating a whole database reuses one list.
void DateHolidayInto(int year, const HolidayRecord& r, HolidayDates& out) {
    out.dates.clear();
    out.queued = false;
    switch (r.screen_type) {
        case kConstant:
            out.dates.push_back(NormaliseDate(year, r.month, r.day + r.shift));
            break;
        case kVariable: {
            // A week outside 1-5 has no defined start day: such a holiday gets no date.
            if (r.week < 1 || r.week > 5) break;
            out.dates.push_back(NormaliseDate(year, r.month, WeekdayDay(year, r) + r.shift));
            break;
        }
        case kInternal: {
            std::string code = ToUpper(Trim(r.screen_title).substr(0, 6));
            if (code == kFridayThe13thCode) {
                for (int m = 1; m <= 12; ++m)
                    if (DayOfWeek(year, m, 13) == 1) out.dates.push_back({m, 13});
            } else if (code == kAprilWednesdayCode) {
                int u = DayOfWeek(year, 4, 30);
                int day = (u == 2) ? 27 : (u == 1) ? 21 : 29 - u;
                out.dates.push_back({4, day});
            } else {
                out.queued = true;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

HolidayDates DateHoliday(int year, const HolidayRecord& r) {
    HolidayDates out;
    DateHolidayInto(year, r, out);
    return out;
}

DatedLists DateHolidays(int year, const std::vector<HolidayRecord>& holidays, const NumberReadHook& on_number) {
    DatedLists lists;
    lists.dated.reserve(holidays.size());
    auto entry = [year](const HolidayRecord& r, int number, MonthDay date) {
        return DatedHoliday{date.month, date.day, r.holiday_name, r.screen_title, r.on_off, number, 1, year};
    };
    auto append = [&lists](DatedHoliday d) { lists.dated.push_back(std::move(d)); };
    HolidayDates found;
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        const int days = LastingDays(holidays[i], number);
        if (days > 1) {
            // Last year's season may still be going in the first days of this one.
            DateHolidayInto(year - 1, holidays[i], found);
            for (MonthDay date : found.dates) {
                DatedHoliday carried = entry(holidays[i], number, date);
                carried.days = days;
                carried.year = year - 1;
                carried.carried_over = true;
                if (IsRealDay(carried.year, date.month, date.day) && LastDay(carried).year == year)
                    append(std::move(carried));
            }
        }
        DateHolidayInto(year, holidays[i], found);
        if (found.queued) {
            if (lists.queue.size() >= kMaxQueued)
                throw Failure::Overflow(kHolidaysFile, "record " + std::to_string(number) +
                                                           " is a 15th holiday dated by the movable-holiday "
                                                           "table, which has 14 columns");
            lists.queue.push_back(entry(holidays[i], number, {}));
        }
        for (MonthDay date : found.dates) {
            DatedHoliday d = entry(holidays[i], number, date);
            d.days = days;
            append(std::move(d));
        }
    }
    if (lists.queue.empty()) return lists;
    if (std::optional<MovableRow> row = MovableDates(year, on_number)) {
        for (std::size_t k = 0; k < lists.queue.size(); ++k) {
            DatedHoliday d = lists.queue[k];
            d.month = (*row)[k].month;
            d.day = (*row)[k].day;
            append(std::move(d));
        }
    }
    return lists;
}

}  // namespace orb
