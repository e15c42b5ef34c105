#include "swapper/reports/dry_run_report.h"

#include <cstdio>
#include <new>
#include <set>
#include <stdexcept>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/sha256.h"
#include "common/utilities.h"
#include "swapper/run/apply_plan.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/file_names.h"
#include "swapper/run/originals.h"
#include "swapper/reports/json_writer.h"
#include "swapper/reports/plan_nights.h"
#include "swapper/run/run.h"
#include "swapper/reports/screen_picture.h"
#include "swapper/reports/season_text.h"

namespace orb::swapper {
namespace {

using Outcome = TargetPlan::Outcome;

bool IsRandom(const TargetPlan& t) { return t.choice.kind == Choice::Kind::kRotation && !t.random_options.empty(); }

std::string OutcomeText(const TargetPlan& t) {
    switch (t.outcome) {
        case Outcome::kIdle:
            return "idle";
        case Outcome::kRefusedName:
            return "refused_name";
        case Outcome::kRefusedTitle:
            return "refused_title";
        case Outcome::kBlankTitle:
            return "blank_title";
        case Outcome::kNotFound:
            return "not_found";
        case Outcome::kOtherType:
            return "other_type";
        case Outcome::kInstall:
            return "install";
    }
    return "";
}

// Why the target takes what it takes, in one line.
std::string WhyText(const DryRunReport& report, const TargetPlan& t) {
    const Plan& plan = report.plan;
    const TargetRecord& before = plan.records_before[static_cast<std::size_t>(t.number - 1)];
    const Choice& c = t.choice;
    if (c.kind == Choice::Kind::kOff) return "off: nothing is done";
    if (t.name.empty()) return "on, but without a file name: nothing is done";
    if (c.kind == Choice::Kind::kHoliday) {
        const DatedHoliday& h = plan.today_holidays[c.holiday].holiday;
        return (h.days > 1 ? "season " : "holiday ") + HolidayName(h) + " (" + Trim(h.screen_title) +
               (h.days > 1 ? ", " + SeasonSpan(h) : "") + "): flagged for holidays, " +
               std::to_string(c.holidays_left) + " of today's " + std::to_string(plan.today_holidays.size()) +
               " left when its turn came";
    }
    std::string why;
    if (before.flagged == 1)
        why = plan.today_holidays.empty() ? "flagged for holidays, none today; "
                                          : "flagged for holidays, none left for it; ";
    if (IsRandom(t)) {
        why += "random rotation: one of slots";
        for (const RandomOption& o : t.random_options) why += " " + std::to_string(o.slot);
        if (report.draws_unknown[static_cast<std::size_t>(t.number - 1)])
            why += " (the slot shown last rests on the draws of the nights before)";
        else if (c.last_copied >= 1 && t.random_options.size() > 1)
            why += " (not slot " + std::to_string(c.last_copied) + ", shown last)";
        return why + "; this report's draw: slot " + std::to_string(c.slot) + " (" + Trim(c.title) + ")";
    }
    return why + "sequential rotation: slot " + std::to_string(c.slot) + " (" + Trim(c.title) +
           "), after Last Copied " + std::to_string(c.last_copied);
}

std::string WhereText(const Screen& s) {
    return s.from_archive
               ? "archive entry " + PrintableName(s.name) + " in " + PrintableName(s.origin) + ", " +
                     std::to_string(s.size) + " bytes"
               : "loose file " + PrintableName(s.origin) + ", " + std::to_string(s.size) + " bytes";
}

// A file in the Target directory, in UTF-8.
std::string InTarget(const SwapSettings& settings, const std::string& name) {
    return NameText(settings.target, NameEncoding::kUtf8) + NameText(name, NameEncoding::kUtf8);
}

std::string OutcomeLine(const Plan& plan, const TargetPlan& t) {
    switch (t.outcome) {
        case Outcome::kRefusedName:
            return "its name is not a plain file name: the run skips it";
        case Outcome::kRefusedTitle:
            return "screen title " + Printable(t.title) + " is not a plain file name: it keeps its current screen";
        case Outcome::kBlankTitle:
            return "the title is blank: it keeps its current screen";
        case Outcome::kNotFound:
            return NotFoundText(t.lookup, plan.settings) + ": it keeps its current screen";
        case Outcome::kOtherType:
            return OtherTypeText(t.title, plan.settings) + ": it keeps its current screen";
        default:
            return "";
    }
}

// The notes of a lookup shown on lines of their own: for a screen found nowhere, the line that
// says so names the entry that could not be used.
std::vector<std::string> NotesShown(const ScreenLookup& lookup) {
    if (!lookup.screen && !lookup.unusable_entry.empty()) return {};
    return lookup.notes;
}

std::string ClearScreenText(const Plan& plan, const TargetPlan& t) {
    if (t.screen && t.screen->header) return "its first line becomes " + Printable(*t.screen->header);
    if (Trim(plan.settings.codes.cls).empty())
        return "package " + std::to_string(plan.settings.bbs_type) + " has no clear-screen code: none";
    return "none (not of the ASCII or the ANSI type)";
}

// Which SWAP.DAT the night is planned from, in one line.
std::string PlannedFromText(const DryRunReport& report) {
    const std::string tonight = DateText(report.tonight);
    if (report.plan.today == report.tonight) return "Planned from SWAP.DAT as it is: tonight's run.";
    if (Before(report.plan.today, report.tonight))
        return "A night before tonight (" + tonight +
               "): planned from SWAP.DAT as it is now, not as it was then.";
    const int n = report.nights_carried;
    std::string text = "Planned from tonight's SWAP.DAT (" + tonight +
                       "), its rotations carried forward through " +
                       (n == 1 ? "tonight's run"
                               : "the " + std::to_string(n) + " nights before (" + tonight + " to " +
                                     DateText(report.last_carried) + ")") +
                       ".";
    if (report.nights_failed > 0)
        text += report.nights_failed == 1 ? " The run of one of them fails and moves no rotation."
                                          : " The runs of " + std::to_string(report.nights_failed) +
                                                " of them fail and move no rotation.";
    return text;
}

// Every slot a Random target may land on, given each Last Copied word it may hold before.
std::set<int> SlotsAfter(TargetRecord record, const std::set<int>& last) {
    std::set<int> slots;
    for (int l : last) {
        record.last_copied = static_cast<std::int16_t>(l);
        for (int slot : RandomSlots(record)) slots.insert(slot);
    }
    return slots;
}

// The Last Copied words each target may hold after `night`, from those it may have held before.
void FollowRandomDraws(const Plan& night, std::array<std::set<int>, kTargetCount>& last) {
    if (night.failure) return;  // SWAP.DAT is not written
    for (std::size_t i = 0; i < last.size(); ++i) {
        const TargetRecord& record = night.records_before[i];
        if (record.sequence_type != 0 || night.targets[i].choice.kind != Choice::Kind::kRotation) continue;
        last[i] = SlotsAfter(record, last[i]);
    }
}

std::string EmptyFileNote(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name + " is empty: a run deletes it and " +
           (name == kBbsTypeFile ? "uses package 2" : "stops (it counts as missing)") + "; this report leaves it.";
}

void WriteFailure(JsonWriter& json, const Failure& f) {
    json.Key("failure").BeginObject().Member("number", f.number()).Key("lines").BeginArray();
    for (const std::string& line : FailureLines(f)) json.Utf8String(Trim(line));
    json.EndArray().EndObject();
}

void WriteLookup(JsonWriter& json, const ScreenLookup& lookup) {
    if (!lookup.screen) {
        json.Null();
        return;
    }
    const Screen& s = *lookup.screen;
    json.BeginObject()
        .Member("from", s.from_archive ? "archive" : "loose")
        .Key("name")
        .Utf8String(s.name)
        .Key("origin")
        .Utf8String(s.origin)
        .Member("size", static_cast<std::int64_t>(s.size))
        .EndObject();
}

}  // namespace

DryRunReport BuildDryRun(const std::filesystem::path& dir, Date day, Date tonight) {
    DryRunReport report;
    report.tonight = tonight;
    RandomSequence random(SystemRandomSeed());
    Planner planner(LoadWorkingDir(dir));
    // A Random target's draws on the nights before are not known: the Last Copied words it may
    // hold are followed, to list every slot this night may get.
    std::array<std::set<int>, kTargetCount> last;
    for (std::size_t i = 0; i < last.size(); ++i) last[i] = {planner.files().targets.targets[i].last_copied};
    PlanNights(planner, tonight, day, random, {}, [&](const Plan& night) {
        ++report.nights_carried;
        report.last_carried = night.today;
        if (night.failure) ++report.nights_failed;
        FollowRandomDraws(night, last);
    });
    report.plan = planner.PlanDay(day, random, PlanOptions{.locate_random_options = true});
    for (const std::filesystem::path& file : report.plan.empty_files) report.notes.push_back(EmptyFileNote(file));
    if (report.plan.failure) return report;
    try {
        for (TargetPlan& t : report.plan.targets) {
            const std::size_t i = static_cast<std::size_t>(t.number - 1);
            if (t.random_options.empty() || last[i].size() < 2) continue;
            report.draws_unknown[i] = true;
            t.random_options.clear();
            const TargetRecord& record = report.plan.records_before[i];
            for (int slot : SlotsAfter(record, last[i])) {
                RandomOption o{slot, Trim(record.swap_screens[static_cast<std::size_t>(slot - 1)]), std::nullopt};
                if (IsPlainFileName(o.title)) o.lookup = planner.screens().Find(o.title);
                t.random_options.push_back(std::move(o));
            }
        }
    } catch (...) {
        report.plan.failure = CurrentFailure();  // as the plan records a lookup that fails
        return report;
    }
    const Originals originals(dir);
    for (const TargetPlan& t : report.plan.targets) {
        const std::size_t i = static_cast<std::size_t>(t.number - 1);
        if (t.outcome == Outcome::kInstall) {
            try {
                for (const KeptCopy& copy : originals.CopiesFor(report.plan.settings.target_dir, FilesItChanges(t)))
                    report.copies[i].push_back({copy.display_name, copy.kept_name});
            } catch (const Failure& f) {
                report.copy_problem[i] = f.is_platform() ? f.DetailLine() : Trim(f.ErrorLine());
            }
        }
        for (const DisplayWrite* write : t.Writes()) {
            PlannedFile file;
            file.name = write->display_name;
            file.replaces = write->replaces;
            try {
                const std::vector<std::uint8_t> bytes = ContentOf(*write);
                file.size = bytes.size();
                file.sha256 = Sha256Hex(bytes);
            } catch (const std::exception&) {
                report.notes.push_back(Trim(FailureLines(CurrentFailure()).back()));
            }
            report.files[static_cast<std::size_t>(t.number - 1)].push_back(std::move(file));
        }
    }
    return report;
}

void RenderDryRun(DryRunReport& report, const std::string& folder) {
    report.rendered = true;
    const Plan& plan = report.plan;
    if (plan.failure) {
        report.render_problem = "the run of this night fails";
        return;
    }
    std::unique_ptr<ScreenPainter> painter = PainterForFolder(folder, report.render_problem);
    if (!painter) return;
    const std::string graphic = ToUpper(Trim(plan.settings.record.graphic_screen));
    auto draw = [&](ReportPicture p, const Screen* screen, std::vector<std::uint8_t> bytes, const std::string& stem) {
        if (screen == nullptr) {
            p.problem = "found neither in the archive nor in the Source directory";
        } else if (!graphic.empty() && ScreenFileType(p.title) == graphic) {
            p.problem = "a graphic (RIP) screen, not drawn";
        } else {
            try {
                const std::filesystem::path file = std::filesystem::path(folder) / (stem + ".png");
                const Picture picture = RenderScreen(*painter, bytes, plan.settings, file);
                p.file = file.string();
                p.columns = picture.columns;
                p.ice_colours = picture.ice_colours;
            } catch (const Failure& f) {
                p.problem = Trim(FailureLines(f).back());
            } catch (const std::exception& e) {
                p.problem = e.what();
            }
        }
        report.pictures.push_back(std::move(p));
    };
    for (const TargetPlan& t : plan.targets) {
        const std::string stem = DateText(plan.today) + "-" + Printable(t.name);
        if (IsRandom(t)) {
            for (const RandomOption& o : t.random_options) {
                ReportPicture p{{}, t.number, o.slot, o.title};
                if (!o.lookup || !o.lookup->screen) {
                    draw(std::move(p), nullptr, {}, "");
                    continue;
                }
                try {
                    std::vector<std::uint8_t> bytes = ScreenSource::Bytes(*o.lookup->screen);
                    if (!Trim(plan.settings.codes.cls).empty())
                        if (std::optional<std::string> header = ClearScreenHeader(o.title, plan.settings))
                            bytes = WithHeaderLine(bytes, *header);
                    draw(std::move(p), &*o.lookup->screen, std::move(bytes), stem + "-slot" + std::to_string(o.slot));
                } catch (const std::exception& e) {
                    p.problem = e.what();
                    report.pictures.push_back(std::move(p));
                }
            }
        } else if (t.screen) {
            try {
                draw(ReportPicture{{}, t.number, 0, t.title}, &t.screen->screen, ContentOf(*t.screen), stem);
            } catch (const std::exception& e) {
                report.pictures.push_back(ReportPicture{{"", e.what()}, t.number, 0, t.title});
            }
            if (t.text_companion && !t.text_companion->refused) {
                const CompanionPlan& c = *t.text_companion;
                ReportPicture p{{}, t.number, 0, c.name};
                try {
                    if (c.write) {
                        draw(std::move(p), &c.write->screen, ContentOf(*c.write),
                             stem + "-" + Printable(ScreenFileType(c.name)));
                    } else {
                        draw(std::move(p), nullptr, {}, "");
                    }
                } catch (const std::exception& e) {
                    report.pictures.push_back(ReportPicture{{"", e.what()}, t.number, 0, c.name});
                }
            }
        }
    }
}

void PrintDryRun(const DryRunReport& report, std::ostream& out) {
    const Plan& plan = report.plan;
    auto line = [&out](const std::string& utf8) { out << utf8 << '\n'; };
    line("Dry run of the night of " + DateText(plan.today) + ": nothing is changed.");
    line(PlannedFromText(report));
    for (const std::string& note : report.notes) line(note);
    if (plan.failure) {
        line("The run of this night fails:");
        for (const std::string& l : FailureLines(*plan.failure)) line(l);
        return;
    }
    if (plan.nothing_to_do) {
        line("No target is on: the run says \"Nada damn thing.\" and changes nothing.");
        return;
    }
    if (plan.holidays_read) {
        if (plan.today_holidays.empty()) line("No holiday on this day.");
        for (std::size_t k = 0; k < plan.today_holidays.size(); ++k) {
            const TodayHoliday& h = plan.today_holidays[k];
            const bool season = h.holiday.days > 1;
            const std::string first = season ? CameFirst(plan.today_holidays, k) : "";
            line("Holiday " + Printable(HolidayName(h.holiday)) + " (" +
                 Printable(Trim(h.holiday.screen_title)) +
                 (season ? "), a season from " + SeasonSpan(h.holiday) : ")") + ": " +
                 (h.target != 0 ? "to target " + std::to_string(h.target) + " " +
                                      Printable(plan.targets[static_cast<std::size_t>(h.target - 1)].name)
                  : first.empty() ? std::string("no target is left for it")
                                  : "no target is left for it: " + Printable(first) + " came first"));
        }
    }
    const SwapSettings& settings = plan.settings;
    for (const TargetPlan& t : plan.targets) {
        const std::size_t i = static_cast<std::size_t>(t.number - 1);
        line("Target " + std::to_string(t.number) + (t.name.empty() ? "" : " " + Printable(t.name)) + ": " +
             Printable(WhyText(report, t)));
        if (t.outcome == Outcome::kIdle) continue;
        if (IsRandom(t)) {
            line("  it may get:");
            for (const RandomOption& o : t.random_options) {
                std::string where = !IsPlainFileName(o.title) ? "not a plain file name: refused"
                                    : !o.lookup || !o.lookup->screen
                                        ? "not in " + WhereScreensAre(settings) + ": it would keep its current screen"
                                        : WhereText(*o.lookup->screen);
                line("    slot " + std::to_string(o.slot) + " " + Printable(o.title) + ": " + where);
            }
            line("  with this report's draw:");
        }
        for (const std::string& note : t.notes) line("  " + note);
        for (const std::string& note : NotesShown(t.lookup)) line("  " + note);
        if (t.outcome != Outcome::kInstall) {
            line("  " + OutcomeLine(plan, t));
        } else {
            line("  screen " + Printable(t.title) + ": " + WhereText(t.screen->screen));
            if (t.companion) {
                const CompanionPlan& c = *t.companion;
                for (const std::string& note : NotesShown(c.lookup)) line("  " + note);
                line("  graphic companion " + Printable(c.name) + ": " +
                     (c.refused ? std::string("not a plain file name: skipped")
                      : c.write ? WhereText(c.write->screen)
                                : NotFoundText(c.lookup, settings) + ": none is written"));
            } else if (settings.record.graphic_support != 1) {
                line("  graphic companion: none (graphic support is off)");
            }
            if (t.text_companion) {
                const CompanionPlan& c = *t.text_companion;
                for (const std::string& note : NotesShown(c.lookup)) line("  " + note);
                std::string what = c.refused ? std::string("not a plain file name: skipped")
                                   : c.write ? WhereText(c.write->screen)
                                             : "not in " + WhereScreensAre(settings) + ": none is written";
                if (c.write && c.write->header)
                    what += "; its first line becomes " + Printable(*c.write->header);
                line("  text companion " + Printable(c.name) + ": " + what);
            }
            if (!report.copy_problem[i].empty()) {
                line("  no copy can be kept in " + std::string(kOriginalsFolder) + "/ (" +
                     PrintableName(report.copy_problem[i]) + "): it keeps its current screen");
            } else {
                for (const PlannedCopy& c : report.copies[i])
                    line("  keeps a copy of " + PrintableName(InTarget(settings, c.name)) + " in " +
                         PrintableName(Originals::Shown(c.kept_name)) + " (the board's own, not written by orbent)");
                for (const PlannedFile& f : report.files[i])
                    line("  writes " + PrintableName(InTarget(settings, f.name)) +
                         (f.replaces ? " (in place of the file of that name)" : " (new)") + ", " +
                         std::to_string(f.size) + " bytes, SHA-256 " + f.sha256);
                for (const std::string& old : t.removes) line("  removes " + PrintableName(InTarget(settings, old)));
                line("  clear-screen line: " + ClearScreenText(plan, t));
            }
        }
        const int before = plan.records_before[i].last_copied, after = plan.records[i].last_copied;
        if (report.draws_unknown[i])
            line("  SWAP.DAT: Last Copied becomes " + std::to_string(after) + " (this report's draw)");
        else if (before != after)
            line("  SWAP.DAT: Last Copied " + std::to_string(before) + " becomes " + std::to_string(after));
    }
    if (report.rendered) {
        if (!report.render_problem.empty()) {
            line("No pictures: " + report.render_problem);
        } else {
            line("Pictures:");
            for (const ReportPicture& p : report.pictures) {
                const std::string which = "target " + std::to_string(p.target) +
                                          (p.slot ? " slot " + std::to_string(p.slot) : "") + " " + Printable(p.title);
                if (p.file.empty()) {
                    line("  " + which + ": " + p.problem);
                } else {
                    out << "  " << p.file << "  (" << which << ", " << p.columns << " columns"
                        << (p.ice_colours ? ", iCE colours" : "") << ")\n";
                }
            }
            line("Graphic (RIP) screens and companions are not drawn.");
        }
    }
}

std::string DryRunJson(const DryRunReport& report) {
    const Plan& plan = report.plan;
    JsonWriter json;
    json.BeginObject().Key("date").Utf8String(DateText(plan.today)).MemberBool("changes_nothing", true);
    json.Key("planned_from")
        .BeginObject()
        .Key("tonight")
        .Utf8String(DateText(report.tonight))
        .Member("nights_carried", report.nights_carried)
        .Member("nights_failed", report.nights_failed)
        .Member("says", PlannedFromText(report))
        .EndObject();
    json.Key("notes").BeginArray();
    for (const std::string& note : report.notes) json.Utf8String(note);
    json.EndArray();
    if (plan.failure) {
        WriteFailure(json, *plan.failure);
        json.EndObject();
        return json.Finish();
    }
    json.MemberBool("nothing_to_do", plan.nothing_to_do).Member("bbs_type", plan.settings.bbs_type);
    json.Key("holidays").BeginArray();
    for (std::size_t k = 0; k < plan.today_holidays.size(); ++k) {
        const TodayHoliday& h = plan.today_holidays[k];
        json.BeginObject().Member("name", Trim(h.holiday.holiday_name)).Member("screen", Trim(h.holiday.screen_title));
        json.Key("first_day")
            .Utf8String(DateText({h.holiday.year, h.holiday.month, h.holiday.day}))
            .Key("last_day")
            .Utf8String(DateText(LastDay(h.holiday)))
            .Member("days", h.holiday.days);
        json.Key("target");
        h.target == 0 ? json.Null() : json.Number(h.target);
        // A season left without a target: the holidays that took the targets before it.
        if (h.target == 0 && h.holiday.days > 1) {
            json.Key("came_first").BeginArray();
            for (std::size_t j = plan.today_holidays.size(); j-- > k + 1;)
                if (plan.today_holidays[j].target != 0)
                    json.String(HolidayName(plan.today_holidays[j].holiday));
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray().Key("targets").BeginArray();
    for (const TargetPlan& t : plan.targets) {
        const std::size_t i = static_cast<std::size_t>(t.number - 1);
        json.BeginObject().Member("number", t.number).Member("name", t.name).Member("outcome", OutcomeText(t));
        json.Member("why", WhyText(report, t));
        const char* kind = t.choice.kind == Choice::Kind::kOff       ? "off"
                           : t.choice.kind == Choice::Kind::kHoliday ? "holiday"
                           : IsRandom(t)                             ? "random"
                                                                     : "sequential";
        json.Key("choice").BeginObject().Member("kind", kind).Member("title", Trim(t.choice.title));
        if (t.choice.kind == Choice::Kind::kHoliday)
            json.Member("holiday", HolidayName(plan.today_holidays[t.choice.holiday].holiday))
                .Member("holidays_left", static_cast<std::int64_t>(t.choice.holidays_left));
        if (t.choice.kind == Choice::Kind::kRotation) json.Member("slot", t.choice.slot);
        json.Key("last_copied_before");
        report.draws_unknown[i] ? json.Null() : json.Number(plan.records_before[i].last_copied);
        json.Member("last_copied_after", plan.records[i].last_copied).EndObject();
        if (IsRandom(t)) {
            json.Key("may_get").BeginArray();
            for (const RandomOption& o : t.random_options) {
                json.BeginObject().Member("slot", o.slot).Member("title", o.title).Key("found");
                if (o.lookup) {
                    WriteLookup(json, *o.lookup);
                } else {
                    json.Null();
                }
                json.EndObject();
            }
            json.EndArray();
        }
        if (t.outcome != Outcome::kIdle && t.outcome != Outcome::kInstall)
            json.Key("problem").Utf8String(OutcomeLine(plan, t));
        json.Key("notes").BeginArray();
        for (const std::string& note : t.notes) json.Utf8String(note);
        for (const std::string& note : t.lookup.notes) json.Utf8String(note);
        json.EndArray();
        if (t.outcome == Outcome::kInstall) {
            json.Key("screen").BeginObject().Member("title", t.title).Key("found");
            ScreenLookup found;
            found.screen = t.screen->screen;
            WriteLookup(json, found);
            json.EndObject();
            json.Key("companion");
            if (!t.companion) {
                json.Null();
            } else {
                json.BeginObject().Member("name", t.companion->name).MemberBool("refused", t.companion->refused);
                json.Key("found");
                ScreenLookup c;
                if (t.companion->write) c.screen = t.companion->write->screen;
                WriteLookup(json, c);
                json.EndObject();
            }
            json.Key("text_companion");
            if (!t.text_companion) {
                json.Null();
            } else {
                const CompanionPlan& c = *t.text_companion;
                json.BeginObject().Member("name", c.name).MemberBool("refused", c.refused).Key("found");
                ScreenLookup found;
                if (c.write) found.screen = c.write->screen;
                WriteLookup(json, found);
                json.Key("clear_screen_line");
                if (c.write && c.write->header) {
                    json.String(*c.write->header);
                } else {
                    json.Null();
                }
                json.EndObject();
            }
            json.Key("writes").BeginArray();
            for (const PlannedFile& f : report.files[i])
                json.BeginObject()
                    .Key("file")
                    .Utf8String(InTarget(plan.settings, f.name))
                    .MemberBool("replaces", f.replaces)
                    .Member("size", static_cast<std::int64_t>(f.size))
                    .Key("sha256")
                    .Utf8String(f.sha256)
                    .EndObject();
            json.EndArray().Key("keeps").BeginArray();
            for (const PlannedCopy& c : report.copies[i])
                json.BeginObject()
                    .Key("file")
                    .Utf8String(InTarget(plan.settings, c.name))
                    .Key("copy")
                    .Utf8String(Originals::Shown(c.kept_name))
                    .EndObject();
            json.EndArray();
            if (!report.copy_problem[i].empty()) json.Key("keeps_problem").Utf8String(report.copy_problem[i]);
            json.Key("removes").BeginArray();
            for (const std::string& old : t.removes) json.Utf8String(InTarget(plan.settings, old));
            json.EndArray().Key("clear_screen_line");
            t.screen->header ? json.String(*t.screen->header) : json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
    if (report.rendered) {
        json.Key("pictures").BeginObject();
        if (!report.render_problem.empty()) json.Key("problem").Utf8String(report.render_problem);
        json.Key("screens").BeginArray();
        for (const ReportPicture& p : report.pictures) {
            json.BeginObject().Member("target", p.target).Member("slot", p.slot).Member("screen", p.title);
            PictureMembers(json, p);
            json.EndObject();
        }
        json.EndArray().MemberBool("graphic_screens_drawn", false).EndObject();
    }
    json.EndObject();
    return json.Finish();
}

int RunDryRun(const CommandLine& command, std::ostream& out, Date today, const std::filesystem::path& dir) {
    DryRunReport report;
    try {
        report = BuildDryRun(dir, command.date.value_or(today), today);
        if (command.render_dir) RenderDryRun(report, *command.render_dir);
    } catch (const std::bad_alloc&) {
        report.plan.failure = CurrentFailure();
    }
    if (command.json) {
        out << DryRunJson(report);
    } else {
        PrintDryRun(report, out);
    }
    out.flush();
    if (report.plan.failure) return 1;
    for (const TargetPlan& t : report.plan.targets)
        if (t.KeepsCurrentScreen() || !report.copy_problem[static_cast<std::size_t>(t.number - 1)].empty())
            return kExitKeptScreen;
    return report.rendered && !report.render_problem.empty() ? 1 : 0;
}

}  // namespace orb::swapper
