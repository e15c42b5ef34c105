#include "swapper/run/apply_plan.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "common/failure.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/display_owner.h"
#include "swapper/run/file_names.h"
#include "swapper/run/install_file.h"
#include "swapper/run/leftover_temporaries.h"
#include "swapper/run/stopped_midway.h"

namespace orb::swapper {
namespace {

void Remove(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) throw FailureFromErrno(ec.value(), file.string());
}

// The temporary files that killed runs and saves left beside the data files and the active
// targets' display files.
void RemoveLeftovers(const Plan& plan, std::time_t now) {
    const SwapSettings& settings = plan.settings;
    const std::filesystem::path dir = plan.working_dir.empty() ? std::filesystem::path(".") : plan.working_dir;
    RemoveLeftoverTemporaries(dir, {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile, kWrittenFile}, now);
    RemoveLeftoverCopies(plan.working_dir, now);
    std::vector<std::string> display_files;
    for (const TargetRecord& t : plan.records) {
        if (!IsActiveAndNamed(t)) continue;
        const std::string name = Trim(t.target_name);
        for (const std::string& type :
             {settings.record.ascii_screen, settings.record.ansi_screen, settings.record.graphic_screen}) {
            std::string file_name = name + "." + Trim(type);
            if (IsPlainFileName(file_name)) display_files.push_back(file_name);
        }
    }
    // An active target with a plain name made the plan read the Target directory.
    if (!display_files.empty() && plan.target_listing)
        RemoveLeftoverTemporaries(*plan.target_listing, display_files, now);
}

std::string Keeps(const std::string& name) { return Printable(name) + " keeps its current screen."; }

std::string Describe(const Screen& screen, std::string_view title) {
    return screen.from_archive ? Printable(title) + " from " + PrintableName(screen.origin)
                               : PrintableName(screen.origin);
}

void Install(const DisplayWrite& write, const std::string& title, const SwapSettings& settings,
             Originals& originals, Output& out) {
    const std::filesystem::path destination = settings.target_dir / write.display_name;
    std::vector<std::uint8_t> read;  // a loose screen, read whole: what is written is noted by its hash
    const std::span<const std::uint8_t> bytes = write.content ? std::span(*write.content) : (read = ContentOf(write));
    const FileOwnership ownership = OwnershipFor(settings.target_dir, write.model);
    out.Flush();  // the log holds every line before the file changes
    InstallBytes(destination, bytes, ownership);
    originals.Wrote(write.display_name, bytes);
    out.Line("Copied " + Describe(write.screen, title) + " to " + PrintableName(settings.target) +
             PrintableName(write.display_name));
    if (std::optional<std::string> shortfall =
            OwnershipShortfall(settings.target_dir, write.display_name, ownership, write.model, settings.target))
        out.Line(*shortfall);
}

// A copy of each display file of the board's own that the target's plan replaces or removes,
// made before anything of the target changes. False, with a line, when one cannot be made.
bool KeepOriginals(const TargetPlan& target, const SwapSettings& settings, Originals& originals, Output& out) {
    try {
        std::vector<KeptCopy> copies = originals.CopiesFor(settings.target_dir, FilesItChanges(target));
        for (KeptCopy& copy : copies) {
            originals.Keep(copy);
            out.Line("Kept a copy of " + PrintableName(settings.target) + PrintableName(copy.display_name) +
                     " in " + PrintableName(Originals::Shown(copy.kept_name)));
        }
        if (!copies.empty()) originals.Sync();
        return true;
    } catch (const Failure& f) {
        out.Line("No copy can be kept in " + std::string(kOriginalsFolder) + "/ (" +
                 Printable(f.is_platform() ? f.DetailLine() : Trim(f.ErrorLine())) + "); " + Keeps(target.name));
        return false;
    }
}

// The lines of a lookup as the run shows them: the name (with an archive, before unpacking),
// then what was skipped in the archive, unless the line for a screen found nowhere says it.
void LookupLines(const ScreenLookup& lookup, bool has_archive, Output& out) {
    if (has_archive) out.Line(Printable(lookup.title));
    if (!lookup.screen && !lookup.unusable_entry.empty()) return;
    for (const std::string& note : lookup.notes) out.Line(note);
}

// Notes what the run wrote under each display file name. Should that fail, it costs the board
// nothing: the next run only keeps a copy of these files too, taking them for the board's own.
void SaveWritten(Originals& originals, Output& out) {
    try {
        originals.Save();
    } catch (const Failure& f) {
        out.Line(std::string(kWrittenFile) + " cannot be saved (" + Printable(f.DetailLine()) +
                 "): the next run keeps a copy of the display files written tonight in " + kOriginalsFolder +
                 "/.");
    }
}

}  // namespace

std::string OtherTypeText(const std::string& title, const SwapSettings& settings) {
    const Settings& s = settings.record;
    std::string types;
    for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen}) {
        if (Trim(stored).empty()) continue;
        types += (types.empty() ? "" : ", ") + Printable(ToUpper(Trim(stored)));
    }
    return Printable(title) + " is of none of the types " + types;
}

std::string HolidayName(const DatedHoliday& h) {
    std::string name = Trim(h.holiday_name);
    return name.empty() ? Trim(h.screen_title) : name;
}

void DeleteEmptyFiles(const Plan& plan) {
    for (const std::filesystem::path& file : plan.empty_files) ::unlink(file.c_str());
}

Applied ApplyTarget(const TargetPlan& target, const SwapSettings& settings, Originals& originals, Output& out,
                    int* written) {
    using Outcome = TargetPlan::Outcome;
    if (target.outcome == Outcome::kIdle) return Applied::kIdle;
    const std::string name = Printable(target.name);
    const bool has_archive = !Trim(settings.record.archive_file).empty();
    out.Line("!" + name + "!");
    switch (target.outcome) {
        case Outcome::kRefusedName:
            out.Line("Target name " + name + " is not a plain file name; target skipped.");
            return Applied::kKept;
        case Outcome::kRefusedTitle:
            out.Line("Screen title " + Printable(target.title) + " is not a plain file name; " + Keeps(target.name));
            return Applied::kKept;
        default:
            break;
    }
    for (const std::string& note : target.notes) out.Line(note);
    if (target.outcome == Outcome::kBlankTitle) {
        out.Line(target.choice.kind == Choice::Kind::kHoliday
                     ? "Today's holiday has no screen title; " + Keeps(target.name)
                     : "Rotation slot " + std::to_string(target.choice.slot) + " of " + name + " is blank; " +
                           Keeps(target.name));
        return Applied::kKept;
    }
    if (target.outcome == Outcome::kOtherType) {
        out.Line(OtherTypeText(target.title, settings) + "; " + Keeps(target.name));
        return Applied::kKept;
    }
    if (target.outcome == Outcome::kNotFound) {
        LookupLines(target.lookup, has_archive, out);
        out.Line(NotFoundText(target.lookup, settings) + "; " + Keeps(target.name));
        return Applied::kKept;
    }
    if (!KeepOriginals(target, settings, originals, out)) return Applied::kKept;

    if (target.companion) {
        const CompanionPlan& companion = *target.companion;
        if (companion.refused) {
            out.Line("Graphic companion " + Printable(companion.name) + " is not a plain file name; skipped.");
        } else {
            LookupLines(companion.lookup, has_archive, out);
            if (companion.write) {
                Install(*companion.write, companion.name, settings, originals, out);
                if (written) ++*written;
            } else {
                out.Line(NotFoundText(companion.lookup, settings) + "; " + name + " gets no graphic companion.");
            }
        }
    }
    if (target.text_companion && !target.text_companion->refused) {
        // Found nowhere, it is no fault (a board may keep one text version only), so not named.
        const CompanionPlan& companion = *target.text_companion;
        for (const std::string& note : companion.lookup.notes) out.Line(note);
        if (companion.write) {
            if (has_archive) out.Line(Printable(companion.name));
            Install(*companion.write, companion.name, settings, originals, out);
            if (written) ++*written;
            if (companion.write->header) PrintClearScreenLines(companion.name, out);
        }
    }
    LookupLines(target.lookup, has_archive, out);
    Install(*target.screen, target.title, settings, originals, out);
    if (written) ++*written;
    if (!Trim(settings.codes.cls).empty()) PrintClearScreenLines(target.title, out);
    if (!target.removes.empty()) out.Flush();
    for (const std::string& old : target.removes) {
        Remove(settings.target_dir / old);
        originals.Removed(old);
        out.Line("Removed " + PrintableName(settings.target) + PrintableName(old));
    }
    return Applied::kSwapped;
}

int ApplyPlan(const Plan& plan, Output& out, std::time_t now, RunTally& tally) {
    RemoveLeftovers(plan, now);
    Originals originals(plan.working_dir);
    RunProgress progress;
    try {
        for (const TargetPlan& target : plan.targets) {
            progress.written = 0;
            switch (ApplyTarget(target, plan.settings, originals, out, &progress.written)) {
                case Applied::kSwapped:
                    ++tally.swapped;
                    break;
                case Applied::kKept:
                    ++tally.kept;
                    progress.kept[progress.done] = true;
                    break;
                case Applied::kIdle:
                    break;
            }
            ++progress.done;
        }
        SaveWritten(originals, out);
        for (const TodayHoliday& h : plan.today_holidays) {
            if (h.target != 0) continue;
            out.Line("No target is left for today's " + Printable(HolidayName(h.holiday)) + " (" +
                     Printable(Trim(h.holiday.screen_title)) + "): more holidays than targets flagged for them.");
        }
        out.Flush();
        SaveTargets(plan.records, InDirectory(plan.working_dir, kTargetsFile));
    } catch (...) {
        // What the targets swapped before the failure got is noted all the same, where it can be.
        try {
            originals.Save();
        } catch (const Failure&) {
        }
        try {
            throw;
        } catch (const std::filesystem::filesystem_error& e) {
            throw RecordStepsDone(plan, progress, FailureFromErrno(e.code().value(), e.path1().string()));
        } catch (const Failure& f) {
            throw RecordStepsDone(plan, progress, f);
        }
    }
    return tally.kept > 0 ? kExitKeptScreen : 0;
}

std::string EndingLine(const RunTally& tally, int status) {
    const std::string ending = "exit status " + std::to_string(status) + ".";
    if (tally.nothing_to_do) return "Nothing to do; " + ending;
    std::string done = tally.swapped == 0 ? "No target swapped"
                       : tally.swapped == 1 ? "1 target swapped"
                                            : std::to_string(tally.swapped) + " targets swapped";
    if (tally.kept == 1) done += ", 1 kept its screen";
    if (tally.kept > 1) done += ", " + std::to_string(tally.kept) + " kept their screens";
    if (status == 1) done = tally.swapped + tally.kept == 0 ? "The run failed" : done + " before the failure";
    return done + "; " + ending;
}

std::string RunHeading(const Plan& plan, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", plan.today.year, plan.today.month,
                  plan.today.day, local.tm_hour, local.tm_min, local.tm_sec);
    std::string line = text;
    if (!plan.holidays_read) return line;
    if (plan.today_holidays.empty()) return line + ", no holiday today.";
    line += ", today: ";
    for (std::size_t i = 0; i < plan.today_holidays.size(); ++i) {
        if (i > 0) line += ", ";
        line += Printable(HolidayName(plan.today_holidays[i].holiday));
    }
    return line + ".";
}

}  // namespace orb::swapper
