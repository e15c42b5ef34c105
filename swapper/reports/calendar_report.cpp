#include "swapper/reports/calendar_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <variant>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/screen_picture.h"
#include "swapper/reports/season_text.h"
#include "swapper/run/choose_screens.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/file_names.h"
#include "swapper/reports/line_width.h"
#include "swapper/reports/plan_nights.h"
#include "swapper/run/run.h"
#include "swapper/run/screen_source.h"

namespace orb::swapper {
namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Thu"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

// Why a record that is in the database gets no date at all in `year`.
std::string UndatedReason(int year, const HolidayRecord& record) {
    switch (record.screen_type) {
        case kDefault:
            return "of the Default type, which is never dated";
        case kInternal:
            return "its date comes from the table of movable feasts, which has none for " + std::to_string(year);
        case kVariable:
            return "a weekday rule whose week (" + std::to_string(record.week) + ") is not 1 to 5";
        case kConstant:
            return "no date in " + std::to_string(year);
        default:
            return "of screen type " + std::to_string(record.screen_type) + ", which is never dated";
    }
}

// A dated holiday as the dated lists of its days hold it: its record and first day.
using HolidayKey = std::tuple<int, int, int, int>;
HolidayKey KeyOf(const DatedHoliday& d) {
    return {d.record_number, d.year, d.month, d.day};
}

long DayNumber(const Date& d) {
    return (d.year * 100L + d.month) * 100L + d.day;
}

// What one holiday got on `day`.
void Record(CalendarEntry& e, Date day, int target, const std::string& target_name, std::string not_shown,
            std::string run_fails) {
    if (e.days == 1) {
        e.target = target;
        e.target_name = target_name;
        e.not_shown = std::move(not_shown);
        e.run_fails = std::move(run_fails);
        return;
    }
    e.season_days.push_back({day, target, target_name, std::move(not_shown), std::move(run_fails)});
}

// The holidays of the days the calendar hands out, each year's dated once.
class DayLists {
  public:
    DayLists(int year, DatedLists lists) { years_.emplace(year, std::move(lists)); }
    // Throws the failure of dating the year.
    const DatedLists& Of(int year, const std::vector<HolidayRecord>& holidays) {
        auto it = years_.find(year);
        if (it == years_.end()) {
            try {
                it = years_.emplace(year, DateHolidays(year, holidays)).first;
            } catch (const Failure& f) {
                it = years_.emplace(year, f).first;
            }
        }
        if (const Failure* f = std::get_if<Failure>(&it->second)) throw *f;
        return std::get<DatedLists>(it->second);
    }

  private:
    std::map<int, std::variant<DatedLists, Failure>> years_;
};

// Hands the holidays of `day` out as a run of that day does, with the run's own functions: the
// targets' rotations run on a copy and are thrown away. `listed` holds the day's one-day entries,
// `seasons` the seasons that are on and last over it; `by_key` finds a listed holiday in the
// day's list.
void HandOut(Date day, DayLists& lists, const std::vector<HolidayRecord>& holidays, const Targets& targets,
             const std::vector<CalendarEntry*>& listed, const std::vector<CalendarEntry*>& seasons,
             const std::map<HolidayKey, CalendarEntry*>& by_key) {
    try {
        std::vector<TodayHoliday> today;
        for (DatedHoliday& h : HolidaysOn(lists.Of(day.year, holidays).dated, day.month, day.day))
            today.push_back({std::move(h), 0});
        TodayList titles;
        for (const TodayHoliday& h : today) titles.push_back(h.holiday.screen_title);
        Targets copy = targets;
        RandomSequence random(day.month);
        const Choices choices = ChooseScreens(copy, titles, random);
        bool any_flagged = false;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            any_flagged = any_flagged || (targets[t].on_off == 1 && targets[t].flagged == 1);
            if (choices[t].kind == Choice::Kind::kHoliday)
                today[choices[t].holiday].target = static_cast<int>(t) + 1;
        }
        for (std::size_t k = 0; k < today.size(); ++k) {
            auto found = by_key.find(KeyOf(today[k].holiday));
            if (found == by_key.end()) continue;  // a season of a year the calendar does not list
            const int t = today[k].target;
            std::string why;
            if (t == 0)
                why = !any_flagged ? "no active target is flagged for holidays"
                      : today[k].holiday.days > 1
                          ? CameFirst(today, k) + " came first"
                          : "more holidays on this day than active targets flagged for holidays";
            Record(*found->second, day, t,
                   t == 0 ? "" : Trim(targets[static_cast<std::size_t>(t - 1)].target_name), std::move(why),
                   "");
        }
    } catch (const Failure& f) {
        std::size_t one_day_on = 0;
        for (const CalendarEntry* e : listed) one_day_on += e->on ? 1 : 0;
        std::string why = "the run of this day stops with Error " + std::to_string(f.number());
        if (one_day_on > kMaxToday) why += ": more than ten holidays on this day";
        for (CalendarEntry* e : listed) Record(*e, day, 0, "", "", why);
        for (CalendarEntry* e : seasons) Record(*e, day, 0, "", "", why);
    }
}

// Hands out every day of the year that a listed holiday falls on, and the days of its seasons in
// the year after.
void HandOutTheYear(CalendarReport& report, DayLists& lists, const std::vector<HolidayRecord>& holidays,
                    const Targets& targets) {
    std::map<HolidayKey, CalendarEntry*> by_key;
    std::map<long, std::pair<Date, std::vector<CalendarEntry*>>> listed, seasons;
    for (std::vector<CalendarEntry>* list : {&report.entries, &report.carried}) {
        for (CalendarEntry& e : *list) {
            by_key[{e.record_number, e.date.year, e.date.month, e.date.day}] = &e;
            if (e.days == 1) {
                listed[DayNumber(e.date)].first = e.date;
                listed[DayNumber(e.date)].second.push_back(&e);
                continue;
            }
            if (!e.on) continue;
            // A season begun the year before is handed out only on its days of this year.
            for (Date d = e.date.year < report.year ? Date{report.year, 1, 1} : e.date;
                 DayNumber(d) <= DayNumber(e.last); d = NextDay(d)) {
                seasons[DayNumber(d)].first = d;
                seasons[DayNumber(d)].second.push_back(&e);
            }
        }
    }
    std::set<long> days;
    for (const auto& [number, of_day] : listed)
        for (const CalendarEntry* e : of_day.second) days.insert(e->on ? number : 0);
    for (const auto& [number, of_day] : seasons) days.insert(number);
    days.erase(0);
    for (long number : days) {
        const auto l = listed.find(number), s = seasons.find(number);
        const Date day = l != listed.end() ? l->second.first : s->second.first;
        HandOut(day, lists, holidays, targets,
                l != listed.end() ? l->second.second : std::vector<CalendarEntry*>{},
                s != seasons.end() ? s->second.second : std::vector<CalendarEntry*>{}, by_key);
    }
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// What a run would do to the empty data files the loading met: one line each.
std::vector<std::string> EmptyFileNotes(const WorkingFiles& files) {
    std::vector<std::string> notes;
    for (const std::filesystem::path& file : files.empty_files)
        notes.push_back(
            file.filename().string() + " is empty: a run that reads it deletes it and " +
            (file.filename() == kBbsTypeFile ? "uses package 2." : "stops (it counts as missing)."));
    return notes;
}

std::string Padded(std::string_view cp437, std::size_t width) { return Utf8(PadRight(cp437, width)); }

std::string TargetText(const CalendarEntry& e) {
    if (!e.run_fails.empty()) return e.run_fails;
    if (!e.on) return "off";
    if (e.days > 1) return "season of " + std::to_string(e.days) + " days";  // its days follow
    if (e.target == 0) return "not shown: " + e.not_shown;
    const std::string name = e.target_name.empty() ? "(no name)" : Utf8(e.target_name);
    return "to " + name + " (target " + std::to_string(e.target) + ")";
}

// A holiday's line up to its screen column; its target text follows on the line when it fits,
// else below, under the holiday's name.
constexpr std::size_t kNameColumn = 16;

std::vector<std::string> EntryLines(const CalendarEntry& e) {
    const std::size_t weekday =
        static_cast<std::size_t>(DayOfWeek(e.date.year, e.date.month, e.date.day) - 1);
    std::string line = DateText(e.date) + " " + kWeekdays[weekday] + "  " +
                       Padded(e.holiday_name, width::kHolidayName) + "  " +
                       Padded(e.screen_title, width::kScreenTitle);
    const std::string target = TargetText(e);
    if (Columns(line) + 2 + Columns(target) <= kLineColumns) return {line + "  " + target};
    while (line.back() == ' ') line.pop_back();
    std::vector<std::string> lines = WrapLine(std::string(kNameColumn, ' ') + target, kNameColumn);
    lines.insert(lines.begin(), std::move(line));
    return lines;
}

// `text` as lines of at most 80 columns, those after the first indented by `indent`.
void PrintWrapped(std::ostream& out, std::string_view text, std::size_t indent) {
    for (const std::string& line : WrapLine(text, indent)) out << line << '\n';
}

const char* WeekdayOf(const Date& d) {
    return kWeekdays[static_cast<std::size_t>(DayOfWeek(d.year, d.month, d.day) - 1)];
}

// A season's last day and what its days get, grouped, below its line.
void PrintSeasonLines(const CalendarEntry& e, int year, std::ostream& out, bool terminal) {
    if (e.days == 1) return;
    struct Group {
        std::string head;  // "to LOGON (target 1)", "not shown", ""
        std::string why;
        std::vector<Date> days;
    };
    std::vector<Group> groups;
    for (const SeasonDay& d : e.season_days) {
        Group g;
        if (!d.run_fails.empty()) {
            g.why = d.run_fails;
        } else if (d.target != 0) {
            g.head = "to " + (d.target_name.empty() ? std::string("(no name)") : Utf8(d.target_name)) +
                     " (target " + std::to_string(d.target) + ")";
        } else {
            g.head = "not shown";
            g.why = Utf8(d.not_shown);
        }
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [&g](const Group& o) { return o.head == g.head && o.why == g.why; });
        if (same == groups.end()) same = groups.insert(groups.end(), std::move(g));
        same->days.push_back(d.date);
    }
    std::vector<std::string> lines = {"last day " + DateText(e.last) + " " + WeekdayOf(e.last)};
    for (const Group& g : groups) {
        std::string days;
        if (g.days.size() == e.season_days.size()) {
            // A season begun the year before is handed out on its days of this year only.
            const std::string in = e.date.year == year ? "" : " in " + std::to_string(year);
            days = g.why.empty() ? "on each of its days" + in : "on any of its days" + in + ":";
        } else if (g.why.empty()) {
            days = "on " + std::to_string(g.days.size()) + (g.days.size() == 1 ? " day" : " days");
        } else {
            for (std::size_t i = 0; i < g.days.size(); ++i) {
                const Date& d = g.days[i];
                char text[8];
                std::snprintf(text, sizeof text, "%02d-%02d", d.month, d.day);
                days += std::string(i == 0 ? "on " : ", ") + (d.year == year ? text : DateText(d));
            }
            days += ":";
        }
        lines.push_back((g.head.empty() ? "" : g.head + " ") + days + (g.why.empty() ? "" : " " + g.why));
    }
    for (const std::string& text : lines)
        for (const std::string& line : WrapLine(std::string(18, ' ') + text, 20)) {
            if (terminal && !e.on) {
                out << "\x1b[2m" << line << "\x1b[0m\n";
            } else {
                out << line << '\n';
            }
        }
}

}  // namespace

CalendarReport BuildCalendar(int year, const WorkingFiles& files) {
    CalendarReport report;
    report.year = year;
    report.bbs_type = files.settings.bbs_type;
    report.notes = EmptyFileNotes(files);

    const std::vector<HolidayRecord>& holidays = *files.holidays;
    const DatedLists lists = DateHolidays(year, holidays);
    std::set<int> dated_records;
    auto entry = [](const DatedHoliday& d) {
        CalendarEntry e;
        e.date = {d.year, d.month, d.day};
        e.last = LastDay(d);
        e.days = d.days;
        e.holiday_name = Trim(d.holiday_name);
        e.screen_title = Trim(d.screen_title);
        e.on = d.on_off == 0;
        e.record_number = d.record_number;
        return e;
    };
    for (const DatedHoliday& d : lists.dated) {
        if (d.carried_over) {  // listed in the year it begins in
            report.carried.push_back(entry(d));
            continue;
        }
        dated_records.insert(d.record_number);
        if (IsRealDay(year, d.month, d.day)) {
            report.entries.push_back(entry(d));
            continue;
        }
        UndatedHoliday u{Trim(d.holiday_name), Trim(d.screen_title), d.on_off == 0, d.record_number, ""};
        char stored[16];
        std::snprintf(stored, sizeof stored, "%02d/%02d", d.month, d.day);
        u.reason = d.month == 0 && d.day == 0
                       ? "the table of movable feasts gives it no date in " + std::to_string(year)
                       : std::string("dated ") + stored + ", which is not a day of " + std::to_string(year);
        report.undated.push_back(std::move(u));
    }
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        const HolidayRecord& r = holidays[i];
        const int number = static_cast<int>(i) + 1;
        // A Week word that makes no season is seen here, before a board relies on it.
        if (r.screen_type == kConstant && r.week >= 2 && LastingDays(r, number) == 1)
            report.notes.push_back("Holiday " + Printable(Trim(r.holiday_name)) + " (" + Printable(Trim(r.screen_title)) +
                                   ", record " + std::to_string(number) + ") has the Week word " +
                                   std::to_string(r.week) +
                                   (number == 1 ? ", which record 1 (the record count) does not read"
                                                : ", which is no length of 2 to 365 days") +
                                   ": it is dated on one day.");
        if (dated_records.count(number) != 0) continue;
        if (Trim(r.holiday_name).empty() && Trim(r.screen_title).empty()) continue;  // an unused record
        report.undated.push_back(
            {Trim(r.holiday_name), Trim(r.screen_title), r.on_off == 0, number, UndatedReason(year, r)});
    }

    std::stable_sort(report.entries.begin(), report.entries.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        return a.date.month != b.date.month ? a.date.month < b.date.month : a.date.day < b.date.day;
    });
    DayLists day_lists(year, lists);
    HandOutTheYear(report, day_lists, holidays, files.targets.targets);
    return report;
}

void RenderCalendar(CalendarReport& report, const WorkingFiles& files, const std::string& dir) {
    report.rendered = true;
    std::unique_ptr<ScreenPainter> painter = PainterForFolder(dir, report.render_problem);
    if (!painter) return;
    const SwapSettings& settings = files.settings;
    ScreenSource screens(settings);
    try {
        screens.Require();
    } catch (const Failure& f) {
        std::vector<std::string> lines = FailureLines(f);
        report.render_problem = Trim(lines.front()) + (lines.size() > 1 ? " " + Trim(lines[1]) : "");
        return;
    }
    const std::string graphic = ToUpper(Trim(settings.record.graphic_screen));
    std::set<std::pair<std::string, std::string>> done;
    for (const CalendarEntry& e : report.entries) {
        PictureLine p;
        p.date = e.date;
        p.screen_title = e.screen_title;
        if (!done.insert({DateText(e.date), ToUpper(e.screen_title)}).second) continue;
        if (!IsPlainFileName(e.screen_title)) {
            p.problem = "not a plain file name, refused as a run refuses it";
        } else if (!graphic.empty() && ScreenFileType(e.screen_title) == graphic) {
            p.problem = "a graphic (RIP) screen, not drawn";
        } else if (ScreenLookup lookup = screens.Find(e.screen_title); !lookup.screen) {
            report.notes.insert(report.notes.end(), lookup.notes.begin(), lookup.notes.end());
            p.problem = "found neither in the archive nor in the Source directory";
        } else {
            report.notes.insert(report.notes.end(), lookup.notes.begin(), lookup.notes.end());
            try {
                std::vector<std::uint8_t> bytes = ScreenSource::Bytes(*lookup.screen);
                // The picture shows the screen as installed: with the clear-screen line of the run.
                if (!Trim(settings.codes.cls).empty())
                    if (std::optional<std::string> header = ClearScreenHeader(e.screen_title, settings))
                        bytes = WithHeaderLine(bytes, *header);
                const std::filesystem::path file =
                    std::filesystem::path(dir) / (DateText(e.date) + "-" + Utf8(e.screen_title) + ".png");
                Picture picture = RenderScreen(*painter, bytes, settings, file);
                p.file = file.string();
                p.columns = picture.columns;
                p.ice_colours = picture.ice_colours;
            } catch (const Failure& f) {
                std::vector<std::string> lines = FailureLines(f);
                p.problem = Trim(lines.front()) + (lines.size() > 1 ? ": " + Trim(lines[1]) : "");
            } catch (const std::runtime_error& error) {
                p.problem = error.what();
            }
        }
        report.pictures.push_back(std::move(p));
    }
}

std::vector<std::string> MonthGrid(int year, const std::vector<MonthDay>& marked,
                                   const std::vector<MonthDay>& off, bool terminal,
                                   const std::vector<MonthDay>& seasons) {
    static constexpr std::array<const char*, 7> kLabels = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    auto has = [](const std::vector<MonthDay>& days, int m, int d) {
        return std::find(days.begin(), days.end(), MonthDay{m, d}) != days.end();
    };
    auto rstrip = [](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };
    std::vector<std::string> lines;
    lines.push_back(std::string(34, ' ') + std::to_string(year));
    for (int first_month = 1; first_month <= 12; first_month += 4) {
        if (first_month > 1) lines.emplace_back();
        std::string header = "  ";
        for (int m = first_month; m < first_month + 4; ++m) header += "  " + PadRight(kMonths[m - 1], 16);
        lines.push_back(rstrip(header));
        for (int weekday = 0; weekday < 7; ++weekday) {  // 0 = Sunday
            std::string row = kLabels[weekday];
            for (int m = first_month; m < first_month + 4; ++m) {
                const int first = (DayOfWeek(year, m, 1) + 4) % 7;  // the weekday of the 1st, Sunday 0
                for (int week = 0; week < 6; ++week) {
                    const int day = week * 7 + weekday - first + 1;
                    if (day < 1 || day > DaysInMonth(year, m)) {
                        row += "   ";
                        continue;
                    }
                    char cell[4];
                    std::snprintf(cell, sizeof cell, "%2d", day);
                    row += ' ';
                    if (terminal && has(marked, m, day)) {
                        row += std::string("\x1b[7m") + cell + "\x1b[0m";
                    } else if (terminal && has(seasons, m, day)) {
                        row += std::string("\x1b[36m") + cell + "\x1b[0m";
                    } else if (terminal && has(off, m, day)) {
                        row += std::string("\x1b[4m") + cell + "\x1b[0m";
                    } else {
                        row += cell;
                    }
                }
            }
            lines.push_back(rstrip(row));
        }
    }
    return lines;
}

void PrintCalendar(const CalendarReport& report, std::ostream& out, bool terminal) {
    if (terminal) {
        std::vector<MonthDay> on, off, seasons;
        for (const std::vector<CalendarEntry>* list : {&report.entries, &report.carried})
            for (const CalendarEntry& e : *list)
                for (Date d = e.date; DayNumber(d) <= DayNumber(e.last); d = NextDay(d))
                    if (d.year == report.year)
                        (!e.on ? off : e.days > 1 ? seasons : on).push_back({d.month, d.day});
        for (const std::string& line : MonthGrid(report.year, on, off, true, seasons)) out << line << '\n';
        out << "(reverse: a holiday that is on; cyan: a season; underlined: only holidays off)\n\n";
    }
    out << "Holidays of " << report.year << "\n";
    if (report.entries.empty()) out << "  none\n";
    for (const CalendarEntry& e : report.entries) {
        for (const std::string& line : EntryLines(e)) {
            if (terminal && !e.on) {
                out << "\x1b[2m" << line << "\x1b[0m\n";
            } else {
                out << line << '\n';
            }
        }
        PrintSeasonLines(e, report.year, out, terminal);
    }
    if (!report.carried.empty()) {
        out << "Begun in " << report.year - 1 << ", lasting into " << report.year << ":\n";
        for (const CalendarEntry& e : report.carried) {
            out << "  " << Utf8(e.holiday_name) << " (" << Utf8(e.screen_title) << ", record "
                << e.record_number << (e.on ? "" : ", off") << "): " << DateText(e.date) << " to "
                << DateText(e.last) << '\n';
            PrintSeasonLines(e, report.year, out, terminal);
        }
    }
    if (!report.undated.empty()) {
        out << "Not dated in " << report.year << ":\n";
        for (const UndatedHoliday& u : report.undated)
            PrintWrapped(out,
                         "  " + Utf8(u.holiday_name) + " (" + Utf8(u.screen_title) + ", record " +
                             std::to_string(u.record_number) + (u.on ? "" : ", off") + "): " + u.reason,
                         4);
    }
    if (report.rendered) {
        if (!report.render_problem.empty()) {
            PrintWrapped(out, "No pictures: " + report.render_problem, 2);
        } else {
            out << "Pictures:\n";
            for (const PictureLine& p : report.pictures) {
                if (p.file.empty()) {
                    PrintWrapped(
                        out, "  " + DateText(p.date) + " " + Utf8(p.screen_title) + ": " + p.problem,
                        4);
                } else {
                    PrintWrapped(out,
                                 "  " + p.file + "  (" + std::to_string(p.columns) + " columns" +
                                     (p.ice_colours ? ", iCE colours" : "") + ")",
                                 4);
                }
            }
            out << "Graphic (RIP) screens and companions are not drawn.\n";
        }
    }
    for (const std::string& note : report.notes) PrintWrapped(out, note, 2);
}

namespace {

// What a holiday got on its day (or a season on one of its days): its target, or why none.
void WhatItGotJson(JsonWriter& json, int target, const std::string& target_name, const std::string& not_shown,
                   const std::string& run_fails) {
    json.Key("target");
    if (target == 0) {
        json.Null();
    } else {
        json.BeginObject().Member("number", target).Member("name", target_name).EndObject();
    }
    if (!not_shown.empty()) json.Member("not_shown", not_shown);
    if (!run_fails.empty()) json.Member("run_fails", run_fails);
}

// A holiday's object opened, with its dates, names and record (its weekday in the year's list).
void EntryJson(JsonWriter& json, const CalendarEntry& e, bool weekday) {
    json.BeginObject().Key("date").Utf8String(DateText(e.date));
    if (weekday)
        json.Member("weekday", kWeekdays[static_cast<std::size_t>(DayOfWeek(e.date.year, e.date.month, e.date.day) - 1)]);
    json.Key("last_day")
        .Utf8String(DateText(e.last))
        .Member("days", e.days)
        .Member("name", e.holiday_name)
        .Member("screen", e.screen_title)
        .MemberBool("on", e.on)
        .Member("record", e.record_number);
}

// A season's days in this year and the next, with what each gets.
void SeasonDaysJson(JsonWriter& json, const CalendarEntry& e) {
    if (e.days == 1) return;
    json.Key("by_day").BeginArray();
    for (const SeasonDay& d : e.season_days) {
        json.BeginObject().Key("date").Utf8String(DateText(d.date));
        WhatItGotJson(json, d.target, d.target_name, d.not_shown, d.run_fails);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

std::string CalendarJson(const CalendarReport& report) {
    JsonWriter json;
    json.BeginObject().Member("year", report.year).Member("bbs_type", report.bbs_type);
    json.Key("holidays").BeginArray();
    for (const CalendarEntry& e : report.entries) {
        EntryJson(json, e, true);
        WhatItGotJson(json, e.target, e.target_name, e.not_shown, e.run_fails);
        SeasonDaysJson(json, e);
        json.EndObject();
    }
    json.EndArray();
    json.Key("carried_over").BeginArray();
    for (const CalendarEntry& e : report.carried) {
        EntryJson(json, e, false);
        SeasonDaysJson(json, e);
        json.EndObject();
    }
    json.EndArray();
    json.Key("not_dated").BeginArray();
    for (const UndatedHoliday& u : report.undated) {
        json.BeginObject()
            .Member("name", u.holiday_name)
            .Member("screen", u.screen_title)
            .MemberBool("on", u.on)
            .Member("record", u.record_number)
            .Member("reason", u.reason)
            .EndObject();
    }
    json.EndArray();
    if (report.rendered) {
        json.Key("pictures").BeginObject();
        if (!report.render_problem.empty()) json.Key("problem").Utf8String(report.render_problem);
        json.Key("screens").BeginArray();
        for (const PictureLine& p : report.pictures) {
            json.BeginObject().Key("date").Utf8String(DateText(p.date)).Member("screen", p.screen_title);
            PictureMembers(json, p);
            json.EndObject();
        }
        json.EndArray().MemberBool("graphic_screens_drawn", false).EndObject();
    }
    json.Key("notes").BeginArray();
    for (const std::string& note : report.notes) json.Utf8String(note);
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

int RunCalendar(const CommandLine& command, std::ostream& out, bool terminal, int this_year) {
    // The calendar lists the holidays whatever the targets: ORBENT.DAT is read in any case.
    const WorkingFiles files = LoadWorkingDir({}, HolidayFile::kAlways);
    std::optional<Failure> failure = files.failure;
    if (!failure) {
        try {
            CalendarReport report = BuildCalendar(command.year.value_or(this_year), files);
            if (command.render_dir) RenderCalendar(report, files, *command.render_dir);
            if (command.json) {
                out << CalendarJson(report);
            } else {
                PrintCalendar(report, out, terminal);
            }
            out.flush();
            return report.rendered && !report.render_problem.empty() ? 1 : 0;
        } catch (const std::exception&) {
            failure = CurrentFailure();
        }
    }
    const std::vector<std::string> lines = FailureLines(*failure);
    const std::vector<std::string> notes = EmptyFileNotes(files);
    if (command.json) {
        JsonWriter json;
        json.BeginObject()
            .Key("failure")
            .BeginObject()
            .Member("number", failure->number())
            .Key("lines")
            .BeginArray();
        for (const std::string& line : lines) json.Utf8String(Trim(line));
        json.EndArray().EndObject().Key("notes").BeginArray();
        for (const std::string& note : notes) json.Utf8String(note);
        json.EndArray().EndObject();
        out << json.Finish();
    } else {
        for (const std::string& note : notes) PrintWrapped(out, note, 2);
        for (const std::string& line : lines) PrintWrapped(out, line, 2);
    }
    out.flush();
    return 1;
}

}  // namespace orb::swapper
