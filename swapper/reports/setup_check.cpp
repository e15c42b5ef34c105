#include "swapper/reports/setup_check.h"

#include <unistd.h>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/run/apply_plan.h"
#include "swapper/run/clear_screen.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/run/display_files.h"
#include "swapper/reports/dry_run_report.h"
#include "swapper/run/file_names.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/package_colours.h"
#include "swapper/run/plan.h"
#include "swapper/run/run.h"

namespace orb::swapper {
namespace {

constexpr const char* kFixDataFiles = "run orbcfg in the working directory and save the settings and the targets";

Date NextDay(Date d) {
    if (++d.day > DaysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

bool Before(const Date& a, const Date& b) {
    return a.year != b.year ? a.year < b.year : a.month != b.month ? a.month < b.month : a.day < b.day;
}

std::string FailureText(const Failure& f) {
    std::string text;
    for (const std::string& line : FailureLines(f)) text += (text.empty() ? "" : " ") + Trim(line);
    return text;
}

bool IsDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

bool Writable(const std::filesystem::path& path, bool directory) {
    return ::access(path.c_str(), directory ? W_OK | X_OK : W_OK) == 0;
}

// The problems, each once: what the nights meet again and again is counted, not repeated.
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
    std::vector<CheckProblem> Take() { return std::move(problems_); }

  private:
    std::vector<CheckProblem> problems_;
    std::unordered_map<std::string, std::size_t> index_;
};

std::string TargetLabel(const TargetPlan& t) { return "Target " + std::to_string(t.number) + " " + Printable(t.name); }

// Where a title a target took comes from: a rotation slot or a holiday.
std::string NamedBy(const NightPlan& night, const TargetPlan& t) {
    const Choice& choice = night.choices[static_cast<std::size_t>(t.number - 1)];
    if (choice.kind == Choice::Kind::kHoliday)
        return "holiday " + Printable(HolidayName(night.today_holidays[choice.holiday].holiday)) + " for target " +
               std::to_string(t.number) + " " + Printable(t.name);
    return "slot " + std::to_string(choice.slot) + " of target " + std::to_string(t.number) + " " +
           Printable(t.name);
}

// A text screen's first line holds something a caller would see: the run puts the clear-screen
// line in its place.
std::optional<std::string> VisibleFirstLine(const std::vector<std::uint8_t>& bytes, int bbs_type) {
    const std::vector<std::uint8_t> first(
        bytes.begin(), std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) {
            return b == '\r' || b == '\n' || b == kEndOfFileMark;
        }));
    const std::string shown = PackageCodesToAnsi(first, bbs_type);
    std::string visible;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c == 0x1B && i + 1 < shown.size() && shown[i + 1] == '[') {  // an ANSI sequence shows nothing
            i += 2;
            while (i < shown.size() && !(shown[i] >= 0x40 && shown[i] <= 0x7E)) ++i;
            continue;
        }
        if (c > ' ' && c != 127) visible += static_cast<char>(c);
    }
    if (visible.empty()) return std::nullopt;
    return Printable(first.size() > 40 ? std::string(first.begin(), first.begin() + 40) + "..."
                                       : std::string(first.begin(), first.end()));
}

// Returns false when every run stops at a directory.
bool CheckDirectories(const PlanInputs& in, const std::filesystem::path& dir, Findings& found) {
    const std::filesystem::path working = dir.empty() ? std::filesystem::path(".") : dir;
    if (!Writable(working, true))
        found.Add("working_dir", "The working directory is not writable: the run cannot write SWAP.DAT back.",
                  "give the user that runs orbent write permission on the working directory");
    const std::filesystem::path swap = InDirectory(dir, kTargetsFile);
    if (!Writable(swap, false))
        found.Add("swap_dat", "SWAP.DAT is not writable: the run cannot keep its rotations.",
                  "give the user that runs orbent write permission on SWAP.DAT");
    bool any_named = false;
    for (const TargetRecord& t : in.file.targets)
        any_named = any_named || (t.on_off == 1 && IsPlainFileName(Trim(t.target_name)));
    if (!any_named) return true;
    const SwapSettings& s = in.settings;
    bool runs = true;
    if (!IsDirectory(s.target_dir)) {
        runs = false;
        found.Add("target_dir", "Target Path " + Printable(s.target) + " is not a directory: every run stops (Error 76).",
                  "make the directory, or set the Target Path in orbcfg to the BBS's display directory");
    } else if (!Writable(s.target_dir, true)) {
        found.Add("target_dir", "Target Path " + Printable(s.target) + " is not writable: every run stops.",
                  "give the user that runs orbent write permission on " + Printable(s.target));
    }
    if (!IsDirectory(s.source_dir)) {
        runs = false;
        found.Add("source_dir", "Source Path " + Printable(s.source) + " is not a directory: every run stops (Error 76).",
                  "make the directory, or set the Source Path in orbcfg to where the screens are");
    }
    return runs;
}

void CheckTargets(const PlanInputs& in, const DirectoryIndex& listing, Findings& found) {
    const SwapSettings& s = in.settings;
    std::map<std::string, int> names;
    for (std::size_t i = 0; i < in.file.targets.size(); ++i) {
        const TargetRecord& t = in.file.targets[i];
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
        auto [it, first] = names.try_emplace(ToUpper(name), static_cast<int>(i + 1));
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
            for (const std::string& v : variants) list += (list.empty() ? "" : ", ") + Printable(v);
            found.Add("case_variants",
                      label + ": its display file is in " + Printable(s.target) + " in " +
                          std::to_string(variants.size()) + " letter cases (" + list +
                          "); the run replaces one and removes the others.",
                      "keep only the one the BBS reads and delete the others");
        }
    }
}

// Screen titles whose type is none of the three configured types, which the BBS does not read:
// the run refuses them and the target keeps its current screen.
void CheckTypes(const PlanInputs& in, Findings& found) {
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
    for (std::size_t i = 0; i < in.file.targets.size(); ++i) {
        const TargetRecord& t = in.file.targets[i];
        if (t.on_off != 1) continue;
        for (std::size_t slot = 0; slot < t.swap_screens.size(); ++slot)
            check(Trim(t.swap_screens[slot]),
                  [&] { return "slot " + std::to_string(slot + 1) + " of target " + std::to_string(i + 1); });
    }
    if (in.holidays)
        for (const HolidayRecord& h : *in.holidays)
            if (h.on_off == 0) check(Trim(h.screen_title), [&] { return "holiday " + Printable(Trim(h.holiday_name)); });
}

// What one planned night meets; `where` is WhereScreensAre. `seen` gets each target's plan the
// nights take, and `with_header` the titles of those that get a clear-screen line.
void CheckNight(const NightPlan& plan, const std::string& where, Findings& found,
                std::unordered_set<const TargetPlan*>& seen, std::set<std::string>& with_header) {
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
    for (const TodayHoliday& h : plan.today_holidays)
        if (h.target == 0)
            found.Add("holiday_unshown",
                      "Holiday " + Printable(HolidayName(h.holiday)) + " (" + Printable(Trim(h.holiday.screen_title)) +
                          ") goes to no target: more holidays than targets flagged for them.",
                      "flag another active target for holidays, or turn one of that day's holidays off", night);
    for (const TargetPlan* planned : plan.targets) {
        if (planned == nullptr) continue;
        const TargetPlan& t = *planned;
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
        if (t.screen->header && seen.insert(&t).second) with_header.insert(t.title);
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

// The holidays of a year of the nights planned, or why they cannot be dated.
struct DatedYear {
    bool dated = false;
    // The dated holidays by day (month, day), each day's in the order of the dated list: what a
    // night needs of them without going through the whole year.
    std::map<std::pair<int, int>, std::vector<DatedHoliday>> days;
    std::string failure;
    bool reported = false;

    const std::vector<DatedHoliday>& On(Date night) const {
        static const std::vector<DatedHoliday> none;
        auto it = days.find({night.month, night.day});
        return it == days.end() ? none : it->second;
    }
};

// The records that date on some day of [from, end), years that cannot be dated left out.
std::set<int> RecordsDatedBetween(const std::vector<HolidayRecord>& holidays, Date from, Date end) {
    std::set<int> records;
    for (int year = from.year; year <= end.year && year <= kLastCalendarYear; ++year) {
        try {
            for (const DatedHoliday& h : DateHolidays(year, holidays).dated)
                if (const Date day{year, h.month, h.day}; !Before(day, from) && Before(day, end))
                    records.insert(h.record_number);
        } catch (const Failure&) {
        }
    }
    return records;
}

// Every screen title the nights of [from, end) look up, with their graphic companions, in the
// order the nights first look them up: found by making each night's choices alone, which depend
// on the records, the holidays and the random draws (taken from a copy of the sequence the
// planning uses) but never on what is found.
std::vector<std::string> TitlesNamed(const PlanInputs& in, const std::map<int, DatedYear>& years, Date from,
                                     Date end, RandomSequence random) {
    std::set<std::string> named;
    std::vector<std::string> in_order;
    auto add = [&](const std::string& stored) {
        std::string title = Trim(stored);
        if (title.empty() || !IsPlainFileName(title) || !named.insert(title).second) return;
        std::optional<std::string> companion = CompanionName(title, in.settings);
        in_order.push_back(std::move(title));
        if (companion && IsPlainFileName(*companion) && named.insert(*companion).second)
            in_order.push_back(std::move(*companion));
    };
    if (in.file.active_count == 0) return {};
    // A random rotation looks up every screen it may get.
    for (const TargetRecord& t : in.file.targets)
        if (t.on_off == 1 && t.sequence_type == 0 && IsPlainFileName(Trim(t.target_name)))
            for (const std::string& slot : t.swap_screens) add(slot);
    const bool flagged = in.file.flagged_count > 0;
    Targets records = in.file.targets;
    std::array<bool, kTargetCount> named_target{};
    for (std::size_t t = 0; t < records.size(); ++t)
        named_target[t] = records[t].on_off == 1 && IsPlainFileName(Trim(records[t].target_name));
    for (Date night = from; Before(night, end); night = NextDay(night)) {
        const std::vector<DatedHoliday>* dated = nullptr;
        if (flagged) {
            auto year = years.find(night.year);
            if (!in.holidays || year == years.end() || !year->second.dated) continue;
            dated = &year->second.On(night);
        }
        // A night that fails keeps the rotations where they were; only Last Copied moves.
        std::array<std::int16_t, kTargetCount> last_copied{};
        for (std::size_t t = 0; t < records.size(); ++t) last_copied[t] = records[t].last_copied;
        Choices choices;
        try {
            TodayList titles;
            if (dated)
                for (const DatedHoliday& h : HolidaysOn(*dated, night.month, night.day)) titles.push_back(h.screen_title);
            choices = ChooseTargets(records, titles, random);
        } catch (const Failure&) {
            for (std::size_t t = 0; t < records.size(); ++t) records[t].last_copied = last_copied[t];
            continue;  // the night stops before it looks anything up
        }
        for (std::size_t t = 0; t < records.size(); ++t)
            if (named_target[t]) add(choices[t].title);
    }
    return in_order;
}

// What the nights of twelve months from `from` need before they are planned, which the archive
// is not: the holidays of each year they reach, dated, and the screens they name.
struct NightsAhead {
    Date end;  // the first night not planned
    std::map<int, DatedYear> years;
    std::vector<std::string> titles;
    // The threads that unpack the archive entries of `titles`, when there is an archive.
    std::unique_ptr<ScreenArchive::ReadAhead> readers;
};

NightsAhead PrepareNights(const PlanInputs& in, Date from, const RandomSequence& random) {
    NightsAhead ahead;
    // Started here, so that what their start costs is not the check's. Three are enough to keep
    // ahead of the nights: more only wait on each other.
    if (!Trim(in.settings.record.archive_file).empty()) ahead.readers = std::make_unique<ScreenArchive::ReadAhead>(3);
    Date& end = ahead.end;
    end = {from.year + 1, from.month, from.day};
    if (end.day > DaysInMonth(end.year, end.month)) end = {end.year, end.month + 1, 1};  // from a February 29
    if (from.year >= kLastCalendarYear) end = {kLastCalendarYear + 1, 1, 1};
    if (in.file.flagged_count > 0 && in.holidays)
        for (Date night = from; Before(night, end); night = NextDay(night)) {
            auto [it, added] = ahead.years.try_emplace(night.year);
            if (!added) continue;
            try {
                for (DatedHoliday& h : DateHolidays(night.year, *in.holidays).dated)
                    it->second.days[{h.month, h.day}].push_back(std::move(h));
                it->second.dated = true;
            } catch (const Failure& f) {
                it->second.failure = FailureText(f);
            }
        }
    ahead.titles = TitlesNamed(in, ahead.years, from, end, random);
    return ahead;
}

// What the nights planned leave to the checks after them.
struct NightsPlanned {
    std::vector<char> dated_records;   // whether each holiday record dates in them
    std::set<std::string> with_header;  // the titles installed with a clear-screen line
};

// The nights from report.from to `end`, planned with the files read once, the random draws taken
// from `random`.
NightsPlanned PlanTheNights(PlanInputs& in, TargetPlans& plans, std::map<int, DatedYear>& years, Date end,
                            RandomSequence& random, CheckReport& report, Findings& found) {
    NightsPlanned planned;
    planned.dated_records.resize(in.holidays ? in.holidays->size() + 1 : 0);
    const std::string where = WhereScreensAre(in.settings);
    std::unordered_set<const TargetPlan*> seen;
    NightPlan plan;
    const bool flagged = in.file.flagged_count > 0 && in.holidays;
    for (Date night = report.from; Before(night, end); night = NextDay(night)) {
        report.until = night;
        ++report.nights;
        const std::vector<DatedHoliday>* dated = nullptr;
        if (flagged) {
            DatedYear& year = years.at(night.year);
            if (!year.dated) {
                if (!year.reported)
                    found.Add("holiday_table",
                              "The holidays of " + std::to_string(night.year) + " cannot be dated: " + year.failure +
                                  "; every run of that year stops.",
                              "turn table-dated holidays off in orbcfg until at most fourteen are on", night);
                year.reported = true;
                continue;
            }
            dated = &year.On(night);
            for (const DatedHoliday& h : *dated) planned.dated_records[static_cast<std::size_t>(h.record_number)] = 1;
        }
        PlanNight(plan, in, dated, plans, night, random,
                  PlanOptions{.locate_random_options = true, .written_bytes = false});
        CheckNight(plan, where, found, seen, planned.with_header);
        if (!plan.failure)  // the next night starts where this one left off
            for (std::size_t t = 0; t < plan.records.size(); ++t)
                in.file.targets[t].last_copied = plan.records[t].last_copied;
    }
    return planned;
}

// The nights `ahead` was made for, planned and checked, the random draws taken from `random` (the
// sequence `ahead` copied).
void PlanNights(PlanInputs& in, TargetPlans& plans, NightsAhead ahead, RandomSequence& random, CheckReport& report,
                Findings& found) {
    ScreenSource& screens = plans.screens();
    // Each screen a night names is unpacked once, ahead of the night that first needs it. The
    // nights do not wait for it: they are planned with the screens the archive's directory lists,
    // and planned again from the start with what was found if one does not unpack as listed.
    screens.FindAhead(ahead.titles, std::move(ahead.readers));
    screens.AnswerFromListing();
    const Targets targets = in.file.targets;
    const RandomSequence drawn = random;
    const CheckReport report_before = report;
    const Findings found_before = found;
    NightsPlanned planned = PlanTheNights(in, plans, ahead.years, ahead.end, random, report, found);
    if (!screens.ConfirmListing()) {
        in.file.targets = targets;
        random = drawn;
        report = report_before;
        found = found_before;
        plans.Forget();
        for (auto& [number, year] : ahead.years) year.reported = false;
        planned = PlanTheNights(in, plans, ahead.years, ahead.end, random, report, found);
    }

    // A holiday missing from the nights planned may only fall just after them: a lunar feast
    // moves by weeks from year to year (Hanukkah fell on 2026-12-05 and falls on 2027-12-25), and
    // Friday the 13th can stay away for fourteen months. Only one that does not fall in the twelve
    // months after either is a mistake.
    std::optional<std::set<int>> dated_after;
    if (in.file.flagged_count > 0 && in.holidays)
        for (std::size_t i = 0; i < in.holidays->size(); ++i) {
            const HolidayRecord& h = (*in.holidays)[i];
            const int record = static_cast<int>(i + 1);
            // Default records (the record count among them) are never dated, by design.
            if (h.on_off != 0 || h.screen_type == kDefault ||
                (Trim(h.holiday_name).empty() && Trim(h.screen_title).empty()) || planned.dated_records[i + 1])
                continue;
            const Date end = ahead.end;
            if (!dated_after) dated_after = RecordsDatedBetween(*in.holidays, end, Date{end.year + 1, end.month, end.day});
            if (dated_after->count(record) == 0)
                found.Add("holiday_undated",
                          "Holiday " + Printable(Trim(h.holiday_name)) + " (" + Printable(Trim(h.screen_title)) +
                              ", record " + std::to_string(record) + ") falls on no day from " +
                              DateText(report.from) + " to " + DateText(report.until) +
                              ", nor in the twelve months after.",
                          "check its date and screen type in orbcfg (orbent --calendar shows the year)");
        }

    if (Trim(in.settings.codes.cls).empty()) return;
    for (const std::string& title : planned.with_header) {
        const ScreenLookup lookup = screens.Find(title);
        if (!lookup.screen) continue;
        // An archive screen's bytes are in the lookup; a loose one is read as the run would read it.
        const std::vector<std::uint8_t> loose =
            lookup.screen->bytes ? std::vector<std::uint8_t>() : ScreenSource::Bytes(*lookup.screen);
        if (std::optional<std::string> line =
                VisibleFirstLine(lookup.screen->bytes ? *lookup.screen->bytes : loose, in.settings.bbs_type))
            found.Add("first_line_replaced",
                      Printable(title) + ": its first line (" + *line +
                          ") holds text, which the clear-screen line replaces.",
                      "start the screen with an empty line, or choose package 1 (Disabled) in orbcfg");
    }
}

}  // namespace

CheckReport CheckSetup(const std::filesystem::path& dir, Date from) {
    CheckReport report;
    report.from = report.until = from;
    Findings found;
    ExistenceTest exists;
    PlanInputs in;
    try {
        try {
            in.settings = LoadSwapSettings(dir, exists);
            in.file = LoadTargetFile(dir, exists);
            if (in.file.flagged_count > 0) {
                const std::filesystem::path database = InDirectory(dir, kHolidaysFile);
                if (!exists(database)) throw Failure(failure::kHolidaysMissing);
                in.holidays = LoadHolidays(database);
            }
            const bool runs = CheckDirectories(in, dir, found);
            const auto listing = std::make_shared<const DirectoryIndex>(TargetListing(in.settings));
            CheckTargets(in, *listing, found);
            CheckTypes(in, found);
            if (in.file.active_count == 0) {
                found.Add("nothing_on", "No target is on: the run does nothing.", "turn a target on in orbcfg");
            } else if (runs) {
                try {
                    TargetPlans plans(in.settings, listing);
                    RandomSequence random(SystemRandomSeed());
                    // Made on a thread of its own while the archive is opened and indexed.
                    std::future<NightsAhead> ahead;
                    try {
                        ahead = std::async(std::launch::async, PrepareNights, std::cref(in), report.from, random);
                    } catch (const std::system_error&) {
                        ahead = std::async(std::launch::deferred, PrepareNights, std::cref(in), report.from, random);
                    }
                    plans.screens().Require();
                    plans.screens().RememberLookups();
                    PlanNights(in, plans, ahead.get(), random, report, found);
                } catch (const Failure& f) {
                    const bool archive = !Trim(in.settings.record.archive_file).empty() &&
                                         f.number() != failure::kPathNotFound;
                    found.Add(archive ? "archive" : "run_fails", "Every run stops: " + FailureText(f),
                              archive
                                  ? "put a readable ZIP archive of that name in the Source directory, or clear the Archive File in orbcfg"
                                  : "mend what the message names");
                }
            }
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        found.Add("run_fails", "Every run stops: " + FailureText(f),
                  f.number() == failure::kHolidaysMissing ? "make the holiday database with orbcfg, or unflag the targets"
                                                          : kFixDataFiles);
    }
    for (const std::filesystem::path& file : exists.empty_files())
        found.Add("empty_data_file",
                  file.filename().string() + " is empty: a run deletes it and " +
                      (file.filename() == kBbsTypeFile ? "uses package 2." : "stops (it counts as missing)."),
                  "save the settings again with orbcfg");
    report.problems = found.Take();
    return report;
}

void PrintCheck(const CheckReport& report, std::ostream& out) {
    out << "Check of the nights from " << DateText(report.from) << " to " << DateText(report.until) << " ("
        << report.nights << " planned): nothing is changed.\n";
    if (report.problems.empty()) {
        out << "No problems found.\n";
        return;
    }
    for (const CheckProblem& p : report.problems) {
        out << Cp437ToUtf8(p.what);
        if (p.first_night)
            out << " (" << (p.nights == 1 ? "on " : "first on ") << DateText(*p.first_night)
                << (p.nights > 1 ? ", " + std::to_string(p.nights) + " nights" : "") << ")";
        out << "\n  what to do: " << Cp437ToUtf8(p.fix) << '\n';
    }
    out << report.problems.size() << (report.problems.size() == 1 ? " problem.\n" : " problems.\n");
}

std::string CheckJson(const CheckReport& report) {
    JsonWriter json;
    json.BeginObject()
        .Key("from")
        .Utf8String(DateText(report.from))
        .Key("until")
        .Utf8String(DateText(report.until))
        .Member("nights", report.nights)
        .Key("problems")
        .BeginArray();
    for (const CheckProblem& p : report.problems) {
        json.BeginObject().Member("kind", p.kind).Member("what", p.what).Member("fix", p.fix);
        if (p.first_night) json.Key("first_night").Utf8String(DateText(*p.first_night)).Member("nights", p.nights);
        json.EndObject();
    }
    json.EndArray().EndObject();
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
