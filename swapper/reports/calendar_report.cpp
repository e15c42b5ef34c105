#include "swapper/reports/calendar_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/screen_picture.h"
#include "swapper/run/choose_screens.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/file_names.h"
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

// Hands the day's holidays out as a run of that day does, with the run's own functions: the
// targets' rotations run on a copy and are thrown away. `of_day` holds the day's entries in dated
// order, so its "on" entries are today's list of that day.
void HandOut(MonthDay day, const std::vector<DatedHoliday>& dated, const Targets& targets,
             const std::vector<CalendarEntry*>& of_day) {
    std::vector<CalendarEntry*> on;
    for (CalendarEntry* e : of_day)
        if (e->on) on.push_back(e);
    try {
        Targets copy = targets;
        RandomSequence random(day.month);
        const Choices choices = ChooseScreens(copy, CollectToday(dated, day.month, day.day), random);
        bool any_flagged = false;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            any_flagged = any_flagged || (targets[t].on_off == 1 && targets[t].flagged == 1);
            if (choices[t].kind != Choice::Kind::kHoliday) continue;
            // The day's "on" entries are today's list in the same order, so the run's index holds.
            CalendarEntry* e = on.at(choices[t].holiday);
            e->target = static_cast<int>(t) + 1;
            e->target_name = Trim(targets[t].target_name);
        }
        for (CalendarEntry* e : on)
            if (e->target == 0)
                e->not_shown = any_flagged ? "more holidays on this day than active targets flagged for holidays"
                                           : "no active target is flagged for holidays";
    } catch (const Failure& f) {
        std::string why = "the run of this day stops with Error " + std::to_string(f.number());
        if (on.size() > kMaxToday) why += ": more than ten holidays on this day";
        for (CalendarEntry* e : of_day) e->run_fails = why;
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
    if (e.target == 0) return "not shown: " + e.not_shown;
    const std::string name = e.target_name.empty() ? "(no name)" : Utf8(e.target_name);
    return "to " + name + " (target " + std::to_string(e.target) + ")";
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
    for (const DatedHoliday& d : lists.dated) {
        dated_records.insert(d.record_number);
        if (IsRealDay(year, d.month, d.day)) {
            CalendarEntry e;
            e.date = {year, d.month, d.day};
            e.holiday_name = Trim(d.holiday_name);
            e.screen_title = Trim(d.screen_title);
            e.on = d.on_off == 0;
            e.record_number = d.record_number;
            report.entries.push_back(std::move(e));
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
        if (dated_records.count(number) != 0) continue;
        if (Trim(r.holiday_name).empty() && Trim(r.screen_title).empty()) continue;  // an unused record
        report.undated.push_back(
            {Trim(r.holiday_name), Trim(r.screen_title), r.on_off == 0, number, UndatedReason(year, r)});
    }

    std::stable_sort(report.entries.begin(), report.entries.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        return a.date.month != b.date.month ? a.date.month < b.date.month : a.date.day < b.date.day;
    });
    for (std::size_t i = 0; i < report.entries.size();) {
        std::size_t end = i;
        std::vector<CalendarEntry*> of_day;
        while (end < report.entries.size() && report.entries[end].date == report.entries[i].date)
            of_day.push_back(&report.entries[end++]);
        HandOut({report.entries[i].date.month, report.entries[i].date.day}, lists.dated,
                files.targets.targets, of_day);
        i = end;
    }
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

std::vector<std::string> MonthGrid(int year, const std::vector<MonthDay>& marked, const std::vector<MonthDay>& off,
                                   bool terminal) {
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
        std::vector<MonthDay> on, off;
        for (const CalendarEntry& e : report.entries) (e.on ? on : off).push_back({e.date.month, e.date.day});
        for (const std::string& line : MonthGrid(report.year, on, off, true)) out << line << '\n';
        out << "(reverse: a holiday that is on; underlined: only holidays that are off)\n\n";
    }
    out << "Holidays of " << report.year << "\n";
    if (report.entries.empty()) out << "  none\n";
    for (const CalendarEntry& e : report.entries) {
        const std::string line = DateText(e.date) + " " +
                                 kWeekdays[static_cast<std::size_t>(DayOfWeek(e.date.year, e.date.month, e.date.day) - 1)] +
                                 "  " + Padded(e.holiday_name, width::kHolidayName) + "  " +
                                 Padded(e.screen_title, width::kScreenTitle) + "  " + TargetText(e);
        if (terminal && !e.on) {
            out << "\x1b[2m" << line << "\x1b[0m\n";
        } else {
            out << line << '\n';
        }
    }
    if (!report.undated.empty()) {
        out << "Not dated in " << report.year << ":\n";
        for (const UndatedHoliday& u : report.undated)
            out << "  " << Utf8(u.holiday_name) << " (" << Utf8(u.screen_title) << ", record " << u.record_number
                << (u.on ? "" : ", off") << "): " << u.reason << '\n';
    }
    if (report.rendered) {
        if (!report.render_problem.empty()) {
            out << "No pictures: " << report.render_problem << '\n';
        } else {
            out << "Pictures:\n";
            for (const PictureLine& p : report.pictures) {
                if (p.file.empty()) {
                    out << "  " << DateText(p.date) << " " << Utf8(p.screen_title) << ": " << p.problem
                        << '\n';
                } else {
                    out << "  " << p.file << "  (" << p.columns << " columns" << (p.ice_colours ? ", iCE colours" : "")
                        << ")\n";
                }
            }
            out << "Graphic (RIP) screens and companions are not drawn.\n";
        }
    }
    for (const std::string& note : report.notes) out << note << '\n';
}

std::string CalendarJson(const CalendarReport& report) {
    JsonWriter json;
    json.BeginObject().Member("year", report.year).Member("bbs_type", report.bbs_type);
    json.Key("holidays").BeginArray();
    for (const CalendarEntry& e : report.entries) {
        json.BeginObject()
            .Key("date")
            .Utf8String(DateText(e.date))
            .Member("weekday", kWeekdays[static_cast<std::size_t>(DayOfWeek(e.date.year, e.date.month, e.date.day) - 1)])
            .Member("name", e.holiday_name)
            .Member("screen", e.screen_title)
            .MemberBool("on", e.on)
            .Member("record", e.record_number);
        json.Key("target");
        if (e.target == 0) {
            json.Null();
        } else {
            json.BeginObject().Member("number", e.target).Member("name", e.target_name).EndObject();
        }
        if (!e.not_shown.empty()) json.Member("not_shown", e.not_shown);
        if (!e.run_fails.empty()) json.Member("run_fails", e.run_fails);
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
        for (const std::string& note : notes) out << note << '\n';
        for (const std::string& line : lines) out << line << '\n';
    }
    out.flush();
    return 1;
}

}  // namespace orb::swapper
