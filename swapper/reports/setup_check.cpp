#include "swapper/reports/setup_check.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/package_colours.h"
#include "swapper/reports/plan_nights.h"
#include "swapper/run/apply_plan.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/display_files.h"
#include "swapper/run/file_names.h"
#include "swapper/run/plan.h"
#include "swapper/run/run.h"
#include "swapper/run/write_access.h"

namespace orb::swapper {
namespace {

constexpr const char* kFixDataFiles = "run orbcfg in the working directory and save the settings and the targets";

std::string FailureText(const Failure& f) {
    std::string text;
    for (const std::string& line : FailureLines(f)) {
        if (!text.empty()) text += ' ';
        text += Trim(line);
    }
    return text;
}

bool IsDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

bool Writable(const std::filesystem::path& path, bool directory) {
    return ::access(path.c_str(), directory ? W_OK | X_OK : W_OK) == 0;
}

// What fails nothing (no run stops, no target keeps its screen, nothing goes where the BBS does
// not read it) but a sysop may want to see to: a note, listed apart from the problems.
bool IsNote(std::string_view kind) {
    static const std::set<std::string_view> notes = {
        "nothing_on",           // the run says so and changes nothing
        "no_name",              // the run leaves that target alone
        "holiday_unshown",      // another holiday of that day is shown
        "holiday_undated",      // the run simply never meets it
        "screen_unusable",      // a loose file of the name is used; when none is, the screen is missing
        "first_line_replaced",  // the run does so by design
        "settings_long",        // the file stays valid
        "season_unshown",       // the one-day holidays of its days are shown
    };
    return notes.count(kind) != 0;
}

// The findings, each once: what the nights meet again and again is counted, not repeated.
class Findings {
  public:
    void Add(std::string kind, std::string what, std::string fix, std::optional<Date> night = std::nullopt) {
        auto [it, added] = index_.try_emplace(kind + "\n" + what, problems_.size());
        if (added) problems_.push_back({std::move(kind), std::move(what), std::move(fix), night, 0});
        CheckProblem& p = problems_[it->second];
        if (night) {
            if (!p.first_night) p.first_night = night;
            ++p.nights;
        }
    }
    // The problems, then the notes.
    std::pair<std::vector<CheckProblem>, std::vector<CheckProblem>> Take() {
        std::pair<std::vector<CheckProblem>, std::vector<CheckProblem>> taken;
        for (CheckProblem& p : problems_)
            (IsNote(p.kind) ? taken.second : taken.first).push_back(std::move(p));
        return taken;
    }

  private:
    std::vector<CheckProblem> problems_;
    std::unordered_map<std::string, std::size_t> index_;
};

std::string TargetLabel(const TargetPlan& t) { return "Target " + std::to_string(t.number) + " " + Printable(t.name); }

// Where a title a target took comes from: a rotation slot or a holiday.
std::string NamedBy(const Plan& night, const TargetPlan& t) {
    const Choice& choice = t.choice;
    if (choice.kind == Choice::Kind::kHoliday)
        return "holiday " + Printable(HolidayName(night.today_holidays[choice.holiday].holiday)) + " for target " +
               std::to_string(t.number) + " " + Printable(t.name);
    return "slot " + std::to_string(choice.slot) + " of target " + std::to_string(t.number) + " " +
           Printable(t.name);
}

// Returns false when every run stops at a directory.
bool CheckDirectories(const WorkingFiles& in, Findings& found) {
    const std::filesystem::path& dir = in.dir;
    // The directories a run writes in, found as the run finds them while planning, in its words.
    const std::string fix_rights = "as the message says: the directory's owner, or the unit's User=";
    bool runs = true;
    for (const Failure& f : WriteAccessFailures(dir, in.settings, false)) {
        runs = false;
        found.Add("working_dir", "Every run with work stops: " + FailureText(f), fix_rights);
    }
    const std::filesystem::path swap = InDirectory(dir, kTargetsFile);
    if (!Writable(swap, false))
        found.Add("swap_dat", "SWAP.DAT is not writable: the run cannot keep its rotations.",
                  "give the user that runs orbent write permission on SWAP.DAT");
    if (!AnyActiveAndNamed(in.targets.targets)) return true;
    const SwapSettings& s = in.settings;
    if (!IsDirectory(s.target_dir)) {
        runs = false;
        found.Add(
            "target_dir",
            "Target Path " + PrintableName(s.target) + " is not a directory: every run stops (Error 76).",
            "make the directory, or set the Target Path in orbcfg to the BBS's display directory");
    } else if (std::optional<Failure> f = TargetDirectoryWriteFailure(s)) {
        runs = false;
        found.Add("target_dir", "Every run stops: " + FailureText(*f), fix_rights);
    }
    if (!IsDirectory(s.source_dir)) {
        runs = false;
        found.Add(
            "source_dir",
            "Source Path " + PrintableName(s.source) + " is not a directory: every run stops (Error 76).",
            "make the directory, or set the Source Path in orbcfg to where the screens are");
    }
    return runs;
}

void CheckTargets(const WorkingFiles& in, const DirectoryIndex& listing, Findings& found) {
    const SwapSettings& s = in.settings;
    std::map<std::string, int> names;
    for (std::size_t i = 0; i < in.targets.targets.size(); ++i) {
        const TargetRecord& t = in.targets.targets[i];
        const std::string name = Trim(t.target_name);
        const std::string label = "Target " + std::to_string(i + 1) + (name.empty() ? "" : " " + Printable(name));
        if (t.on_off != 1) continue;
        if (name.empty()) {
            found.Add("no_name", label + " is on but has no file name: the run does nothing for it.",
                      "give it a Target File Name in orbcfg, or turn it off");
            continue;
        }
        if (!IsPlainFileName(name)) {
            found.Add("refused_name", label + ": the name is not a plain file name; the run skips the target.",
                      "give it a name without \"/\" or \"\\\" in orbcfg");
            continue;
        }
        auto [it, first] =
            names.try_emplace(CaselessNameKey(name, NameEncoding::kCp437), static_cast<int>(i + 1));
        if (!first)
            found.Add("duplicate_target",
                      label + " has the name of target " + std::to_string(it->second) +
                          ": the later one overwrites the display files of the first every night.",
                      "rename one of them in orbcfg, or turn one off");
        bool screens = false;
        for (const std::string& slot : t.swap_screens) screens = screens || !Trim(slot).empty();
        if (!screens)
            found.Add("no_screens",
                      label + " is on but has no screens: " +
                          (t.flagged == 1 ? "on a night without a holiday for it, " : "") +
                          "it keeps its current screen.",
                      "add screens to its rotation in orbcfg, or turn it off");
        std::vector<std::string> refused;
        DisplayFiles files(name, s, listing, refused);
        for (const std::string& why : refused)
            found.Add("refused_name", label + ": " + why, "set the screen types in orbcfg to plain extensions");
        std::map<std::string, std::vector<std::string>> by_name;
        for (const std::string& old : files.old_files()) by_name[ToUpper(old)].push_back(old);
        for (const auto& [key, variants] : by_name) {
            if (variants.size() < 2) continue;
            std::string list;
            for (const std::string& v : variants) list += (list.empty() ? "" : ", ") + PrintableName(v);
            found.Add("case_variants",
                      label + ": its display file is in " + PrintableName(s.target) + " in " +
                          std::to_string(variants.size()) + " letter cases (" + list +
                          "); the run replaces one and removes the others.",
                      "keep only the one the BBS reads and delete the others");
        }
    }
}

// Screen titles whose type is none of the three configured types, which the BBS does not read:
// the run refuses them and the target keeps its current screen.
void CheckTypes(const WorkingFiles& in, Findings& found) {
    const Settings& s = in.settings.record;
    const std::set<std::string> types = {ToUpper(Trim(s.ascii_screen)), ToUpper(Trim(s.ansi_screen)),
                                         ToUpper(Trim(s.graphic_screen))};
    auto check = [&](const std::string& title, auto&& where) {
        if (title.empty() || types.count(ScreenFileType(title)) != 0) return;
        found.Add("screen_type",
                  Printable(title) + " (" + where() + ") is of type " + Printable(ScreenFileType(title)) +
                      ", none of the configured types " + Printable(Trim(s.ascii_screen)) + ", " +
                      Printable(Trim(s.ansi_screen)) + ", " + Printable(Trim(s.graphic_screen)) + ".",
                  "rename the screen to one of those types, or change the screen types in orbcfg");
    };
    for (std::size_t i = 0; i < in.targets.targets.size(); ++i) {
        const TargetRecord& t = in.targets.targets[i];
        if (t.on_off != 1) continue;
        for (std::size_t slot = 0; slot < t.swap_screens.size(); ++slot)
            check(Trim(t.swap_screens[slot]),
                  [&] { return "slot " + std::to_string(slot + 1) + " of target " + std::to_string(i + 1); });
    }
    if (in.holidays)
        for (const HolidayRecord& h : *in.holidays)
            if (h.on_off == 0) check(Trim(h.screen_title), [&] { return "holiday " + Printable(Trim(h.holiday_name)); });
}

// What one planned night meets; `where` is WhereScreensAre. `with_header` gets the titles the
// night installs with a clear-screen line, `seasons_shown` the season records on the night, true
// once one went to a target.
void CheckNight(const Plan& plan, const std::string& where, Findings& found,
                std::set<std::string>& with_header, std::map<int, bool>& seasons_shown) {
    const Date night = plan.today;
    if (plan.failure) {
        const std::string text = FailureText(*plan.failure);
        const bool crowded = plan.failure->number() == failure::kSubscriptOutOfRange;
        found.Add(crowded ? "too_many_holidays" : "run_fails",
                  "The run stops: " + text + (crowded ? " (more than ten holidays on that day)" : ""),
                  crowded
                      ? "turn holidays of that day off in orbcfg: at most ten may fall on one day"
                      : "mend what the message names",
                  night);
        return;
    }
    for (const TodayHoliday& h : plan.today_holidays) {
        // A season gives way to the one-day holidays of its days: only one never shown is told.
        if (h.holiday.days > 1) {
            seasons_shown[h.holiday.record_number] |= h.target != 0;
            continue;
        }
        if (h.target == 0)
            found.Add("holiday_unshown",
                      "Holiday " + Printable(HolidayName(h.holiday)) + " (" + Printable(Trim(h.holiday.screen_title)) +
                          ") goes to no target: more holidays than targets flagged for them.",
                      "flag another active target for holidays, or turn one of that day's holidays off", night);
    }
    for (const TargetPlan& t : plan.targets) {
        for (const std::string& note : t.lookup.notes)
            found.Add("screen_unusable", note + " (" + NamedBy(plan, t) + ")",
                      "pack the screen again (stored or deflated, no password) or put it loose in the Source directory",
                      night);
        switch (t.outcome) {
            case TargetPlan::Outcome::kRefusedTitle:
                found.Add("refused_name",
                          "Screen title " + Printable(t.title) + " (" + NamedBy(plan, t) +
                              ") is not a plain file name: the target keeps its current screen.",
                          "give the screen a name without \"/\" or \"\\\" in orbcfg", night);
                break;
            case TargetPlan::Outcome::kBlankTitle:
                found.Add("blank_slot", NamedBy(plan, t) + " is blank: the target keeps its current screen.",
                          "fill the slot or move the screens up so the rotation has no gap", night);
                break;
            case TargetPlan::Outcome::kNotFound:
                found.Add("screen_missing",
                          Printable(t.title) + " (" + NamedBy(plan, t) + ") is not in " + where +
                              ": the target keeps its current screen.",
                          "put the screen in the Source directory or the archive, or correct the name in orbcfg",
                          night);
                break;
            default:
                break;
        }
        for (const RandomOption& o : t.random_options) {
            if (!o.lookup) continue;
            for (const std::string& note : o.lookup->notes)
                found.Add("screen_unusable", note + " (slot " + std::to_string(o.slot) + " of target " +
                                                 std::to_string(t.number) + " " + Printable(t.name) + ")",
                          "pack the screen again (stored or deflated, no password) or put it loose in the Source "
                          "directory",
                          night);
            if (!o.lookup->screen)
                found.Add("screen_missing",
                          Printable(o.title) + " (slot " + std::to_string(o.slot) + " of target " +
                              std::to_string(t.number) + " " + Printable(t.name) + ") is not in " + where +
                              ": a night that draws it keeps the current screen.",
                          "put the screen in the Source directory or the archive, or correct the name in orbcfg",
                          night);
        }
        if (t.outcome != TargetPlan::Outcome::kInstall) continue;
        if (t.screen->header) with_header.insert(t.title);
        if (t.text_companion) {
            // One found nowhere is no fault: a board may keep one text version only.
            const CompanionPlan& text = *t.text_companion;
            for (const std::string& note : text.lookup.notes)
                found.Add("screen_unusable", note + " (text companion of " + Printable(t.title) + ")",
                          "pack the companion again or put it loose in the Source directory", night);
            if (text.write && text.write->header) with_header.insert(text.name);
        }
        if (!t.companion) continue;
        for (const std::string& note : t.companion->lookup.notes)
            found.Add("screen_unusable", note + " (graphic companion of " + Printable(t.title) + ")",
                      "pack the companion again or put it loose in the Source directory", night);
        if (!t.companion->refused && !t.companion->write)
            found.Add("companion_missing",
                      "Graphic companion " + Printable(t.companion->name) + " of " + Printable(t.title) +
                          " is not in " + where + ": " + TargetLabel(t) + " gets none.",
                      "add the companion, or turn Graphic Support off in orbcfg", night);
    }
}

// The records that date on some day of [from, end), years that cannot be dated left out.
std::set<int> RecordsDatedBetween(const std::vector<HolidayRecord>& holidays, Date from, Date end) {
    std::set<int> records;
    for (int year = from.year; year <= end.year && year <= kLastCalendarYear; ++year) {
        try {
            for (const DatedHoliday& h : DateHolidays(year, holidays).dated)
                if (const Date first{h.year, h.month, h.day}; IsRealDay(first.year, first.month, first.day) &&
                                                              !Before(LastDay(h), from) && Before(first, end))
                    records.insert(h.record_number);
        } catch (const Failure&) {
        }
    }
    return records;
}

// The first night after the twelve months from `from`.
Date EndOfTheNights(Date from) {
    Date end{from.year + 1, from.month, from.day};
    if (end.day > DaysInMonth(end.year, end.month)) end = {end.year, end.month + 1, 1};  // from a February 29
    if (from.year >= kLastCalendarYear) end = {kLastCalendarYear + 1, 1, 1};
    return end;
}

// Plans every night from report.from up to `end` as the run of that night plans it, each night
// starting from the rotations the one before left, and checks what each meets. The random draws
// are taken from `random`.
void CheckNights(Planner& planner, Date end, RandomSequence& random, CheckReport& report, Findings& found) {
    const WorkingFiles& in = planner.files();
    const std::string where = WhereScreensAre(in.settings);
    const bool flagged = in.targets.flagged_count > 0 && in.holidays;
    std::set<std::string> with_header;
    std::set<int> undatable_years;
    std::set<int> dated_in_nights;  // the holiday records that fall on a night planned
    std::map<int, bool> seasons_shown;
    PlanNights(
        planner, report.from, end, random, PlanOptions{.locate_random_options = true}, [&](const Plan& plan) {
            const Date night = plan.today;
            report.until = night;
            ++report.nights;
            if (flagged) {
                // A year whose holidays cannot be dated stops each of its runs alike: said once.
                try {
                    for (const DatedHoliday& h : planner.Dated(night.year).dated)
                        if (FallsOn(h, night.month, night.day))
                            dated_in_nights.insert(h.record_number);
                } catch (const Failure& f) {
                    if (undatable_years.insert(night.year).second)
                        found.Add(
                            "holiday_table",
                            "The holidays of " + std::to_string(night.year) +
                                " cannot be dated: " + FailureText(f) + "; every run of that year stops.",
                            "turn table-dated holidays off in orbcfg until at most fourteen are on", night);
                    return;
                }
            }
            CheckNight(plan, where, found, with_header, seasons_shown);
        });

    // A holiday missing from the nights planned may only fall just after them: a lunar feast
    // moves by weeks from year to year (Hanukkah fell on 2026-12-05 and falls on 2027-12-25), and
    // Friday the 13th can stay away for fourteen months. Only one that does not fall in the twelve
    // months after either is a mistake.
    if (flagged) {
        std::optional<std::set<int>> dated_after;
        for (std::size_t i = 0; i < in.holidays->size(); ++i) {
            const HolidayRecord& h = (*in.holidays)[i];
            const int record = static_cast<int>(i + 1);
            // Default records (the record count among them) are never dated, by design.
            if (h.on_off != 0 || h.screen_type == kDefault ||
                (Trim(h.holiday_name).empty() && Trim(h.screen_title).empty()) ||
                dated_in_nights.count(record) != 0)
                continue;
            if (!dated_after) dated_after = RecordsDatedBetween(*in.holidays, end, Date{end.year + 1, end.month, end.day});
            if (dated_after->count(record) == 0)
                found.Add("holiday_undated",
                          "Holiday " + Printable(Trim(h.holiday_name)) + " (" + Printable(Trim(h.screen_title)) +
                              ", record " + std::to_string(record) + ") falls on no day from " +
                              DateText(report.from) + " to " + DateText(report.until) +
                              ", nor in the twelve months after.",
                          "check its date and screen type in orbcfg (orbent --calendar shows the year)");
        }
    }

    for (const auto& [record, shown] : seasons_shown) {
        if (shown) continue;
        const HolidayRecord& h = (*in.holidays)[static_cast<std::size_t>(record - 1)];
        found.Add("season_unshown",
                  "Season " + Printable(Trim(h.holiday_name)) + " (" + Printable(Trim(h.screen_title)) +
                      ", record " + std::to_string(record) + ") is shown on none of its days from " +
                      DateText(report.from) + " to " + DateText(report.until) +
                      ": holidays handed out before it take every target flagged for them.",
                  "flag another active target for holidays, if the season should show");
    }

    if (Trim(in.settings.codes.cls).empty()) return;
    for (const std::string& title : with_header) {
        const ScreenLookup lookup = planner.screens().Find(title);
        if (!lookup.screen) continue;
        if (std::optional<std::string> line =
                ShownFirstLine(ScreenSource::Bytes(*lookup.screen), in.settings))
            found.Add("first_line_replaced",
                      Printable(title) + ": its first line (" + *line +
                          ") holds text, which the clear-screen line replaces.",
                      "start the screen with an empty line, or choose package 1 (Disabled) in orbcfg");
    }
}

// The empty data files the loading met, as the run would delete them.
void AddEmptyFiles(const WorkingFiles& in, Findings& found) {
    for (const std::filesystem::path& file : in.empty_files)
        found.Add("empty_data_file",
                  file.filename().string() + " is empty: a run deletes it and " +
                      (file.filename() == kBbsTypeFile ? "uses package 2." : "stops (it counts as missing)."),
                  "save the settings again with orbcfg");
}

void AddLoadFailure(const Failure& f, Findings& found) {
    found.Add("run_fails", "Every run stops: " + FailureText(f),
              f.number() == failure::kHolidaysMissing
                  ? "make the holiday database with orbcfg, or unflag the targets"
                  : kFixDataFiles);
}

}  // namespace

CheckReport CheckSetup(const std::filesystem::path& dir, Date from) {
    CheckReport report;
    report.from = report.until = from;
    Findings found;
    Planner planner(LoadWorkingDir(dir));
    const WorkingFiles& in = planner.files();
    if (in.failure) {
        AddLoadFailure(*in.failure, found);
    } else {
        try {
            const bool runs = CheckDirectories(in, found);
            CheckTargets(in, TargetListing(in.settings), found);
            CheckTypes(in, found);
            if (in.targets.active_count == 0) {
                found.Add("nothing_on", "No target is on: the run does nothing.", "turn a target on in orbcfg");
            } else if (runs) {
                try {
                    // Opened before the first night: a missing or unreadable archive stops every run.
                    planner.screens().Require();
                    RandomSequence random(SystemRandomSeed());
                    CheckNights(planner, EndOfTheNights(report.from), random, report, found);
                } catch (const Failure& f) {
                    const bool archive = !Trim(in.settings.record.archive_file).empty() &&
                                         f.number() != failure::kPathNotFound;
                    found.Add(archive ? "archive" : "run_fails", "Every run stops: " + FailureText(f),
                              archive
                                  ? "put a readable ZIP archive of that name in the Source directory, or clear the Archive File in orbcfg"
                                  : "mend what the message names");
                }
            }
        } catch (const std::exception&) {
            AddLoadFailure(CurrentFailure(), found);
        }
    }
    AddEmptyFiles(in, found);
    if (std::optional<std::string> note = SettingsLongerThanRecord(InDirectory(dir, kSettingsFile)))
        found.Add("settings_long", *note,
                  "once orbcfg shows the settings right, the bytes past the record may go: truncate -s " +
                      std::to_string(Settings::kSize) + " " + kSettingsFile);
    std::tie(report.problems, report.notes) = found.Take();
    return report;
}

namespace {

void PrintFindings(const std::vector<CheckProblem>& findings, std::ostream& out) {
    for (const CheckProblem& p : findings) {
        out << p.what;
        if (p.first_night)
            out << " (" << (p.nights == 1 ? "on " : "first on ") << DateText(*p.first_night)
                << (p.nights > 1 ? ", " + std::to_string(p.nights) + " nights" : "") << ")";
        out << "\n  what to do: " << p.fix << '\n';
    }
}

void WriteFindings(JsonWriter& json, const std::vector<CheckProblem>& findings) {
    json.BeginArray();
    for (const CheckProblem& p : findings) {
        json.BeginObject().Member("kind", p.kind).Member("what", p.what).Member("fix", p.fix);
        if (p.first_night)
            json.Key("first_night").Utf8String(DateText(*p.first_night)).Member("nights", p.nights);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

void PrintCheck(const CheckReport& report, std::ostream& out) {
    out << "Check of the nights from " << DateText(report.from) << " to " << DateText(report.until) << " ("
        << report.nights << " planned): nothing is changed.\n";
    if (report.problems.empty()) {
        out << "No problems found.\n";
    } else {
        out << "Problems:\n";
        PrintFindings(report.problems, out);
        out << report.problems.size() << (report.problems.size() == 1 ? " problem.\n" : " problems.\n");
    }
    if (report.notes.empty()) return;
    out << "Notes (nothing fails):\n";
    PrintFindings(report.notes, out);
    out << report.notes.size() << (report.notes.size() == 1 ? " note.\n" : " notes.\n");
}

std::string CheckJson(const CheckReport& report) {
    JsonWriter json;
    json.BeginObject()
        .Key("from")
        .Utf8String(DateText(report.from))
        .Key("until")
        .Utf8String(DateText(report.until))
        .Member("nights", report.nights)
        .Key("problems");
    WriteFindings(json, report.problems);
    json.Key("notes");
    WriteFindings(json, report.notes);
    json.EndObject();
    return json.Finish();
}

int RunCheck(const CommandLine& command, std::ostream& out, Date today, const std::filesystem::path& dir) {
    CheckReport report;
    try {
        report = CheckSetup(dir, command.date.value_or(today));
    } catch (const std::bad_alloc&) {
        report.problems.push_back({"run_fails", "Out of memory.", "", std::nullopt, 0});
    }
    // Made whole first, then written in one go.
    std::ostringstream text;
    if (command.json) {
        text << CheckJson(report);
    } else {
        PrintCheck(report, text);
    }
    out << text.view();
    out.flush();
    return report.problems.empty() ? 0 : 1;
}

}  // namespace orb::swapper
