#include "swapper/run/apply_plan.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "common/failure.h"
#include "swapper/run/clear_screen.h"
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
    RemoveLeftoverTemporaries(dir, {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile}, now);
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

std::string Describe(const Screen& screen, std::string_view title) {
    return screen.from_archive ? Printable(title) + " from " + Printable(screen.origin) : Printable(screen.origin);
}

void Install(const DisplayWrite& write, const std::string& title, const SwapSettings& settings, Output& out) {
    const std::filesystem::path destination = settings.target_dir / write.display_name;
    out.Flush();
    if (write.content) {
        InstallBytes(destination, *write.content);
    } else {
        InstallCopy(write.screen.file, destination);
    }
    out.Line("Copied " + Describe(write.screen, title) + " to " + Printable(settings.target + write.display_name));
}

// The lines of a lookup as the run shows them: the name (with an archive, before unpacking),
// then what was skipped in the archive.
void LookupLines(const ScreenLookup& lookup, bool has_archive, Output& out) {
    if (has_archive) out.Line(Printable(lookup.title));
    for (const std::string& note : lookup.notes) out.Line(note);
}

std::string Keeps(const std::string& name) { return Printable(name) + " keeps its current screen."; }

}  // namespace

std::string HolidayName(const DatedHoliday& h) {
    std::string name = Trim(h.holiday_name);
    return name.empty() ? Trim(h.screen_title) : name;
}

void DeleteEmptyFiles(const Plan& plan) {
    for (const std::filesystem::path& file : plan.empty_files) ::unlink(file.c_str());
}

void ApplyTarget(const TargetPlan& target, const SwapSettings& settings, Output& out, int* written) {
    using Outcome = TargetPlan::Outcome;
    if (target.outcome == Outcome::kIdle) return;
    const std::string name = Printable(target.name);
    const bool has_archive = !Trim(settings.record.archive_file).empty();
    out.Line("!" + name + "!");
    switch (target.outcome) {
        case Outcome::kRefusedName:
            out.Line("Target name " + name + " is not a plain file name; target skipped.");
            return;
        case Outcome::kRefusedTitle:
            out.Line("Screen title " + Printable(target.title) + " is not a plain file name; " + Keeps(target.name));
            return;
        default:
            break;
    }
    for (const std::string& note : target.notes) out.Line(note);
    if (target.outcome == Outcome::kBlankTitle) {
        out.Line(target.choice.kind == Choice::Kind::kHoliday
                     ? "Today's holiday has no screen title; " + Keeps(target.name)
                     : "Rotation slot " + std::to_string(target.choice.slot) + " of " + name + " is blank; " +
                           Keeps(target.name));
        return;
    }
    if (target.outcome == Outcome::kNotFound) {
        LookupLines(target.lookup, has_archive, out);
        out.Line(Printable(target.title) + " is not in " + WhereScreensAre(settings) + "; " + Keeps(target.name));
        return;
    }

    if (target.companion) {
        const CompanionPlan& companion = *target.companion;
        if (companion.refused) {
            out.Line("Graphic companion " + Printable(companion.name) + " is not a plain file name; skipped.");
        } else {
            LookupLines(companion.lookup, has_archive, out);
            if (companion.write) {
                Install(*companion.write, companion.name, settings, out);
                if (written) ++*written;
            } else {
                out.Line(Printable(companion.name) + " is not in " + WhereScreensAre(settings) + "; " + name +
                         " gets no graphic companion.");
            }
        }
    }
    LookupLines(target.lookup, has_archive, out);
    Install(*target.screen, target.title, settings, out);
    if (written) ++*written;
    if (!Trim(settings.codes.cls).empty()) PrintClearScreenLines(target.title, out);
    if (!target.removes.empty()) out.Flush();
    for (const std::string& old : target.removes) Remove(settings.target_dir / old);
}

int ApplyPlan(const Plan& plan, Output& out, std::time_t now) {
    RemoveLeftovers(plan, now);
    bool kept = false;
    RunProgress progress;
    try {
        for (const TargetPlan& target : plan.targets) {
            progress.written = 0;
            ApplyTarget(target, plan.settings, out, &progress.written);
            kept = kept || target.KeepsCurrentScreen();
            ++progress.done;
        }
        for (const TodayHoliday& h : plan.today_holidays) {
            if (h.target != 0) continue;
            out.Line("No target is left for today's " + Printable(HolidayName(h.holiday)) + " (" +
                     Printable(Trim(h.holiday.screen_title)) +
                     "): more holidays than targets flagged for them.");
        }
        out.Flush();
        SaveTargets(plan.records, InDirectory(plan.working_dir, kTargetsFile));
    } catch (const std::filesystem::filesystem_error& e) {
        throw RecordStepsDone(plan, progress, FailureFromErrno(e.code().value(), e.path1().string()));
    } catch (const Failure& f) {
        throw RecordStepsDone(plan, progress, f);
    }
    return kept ? kExitKeptScreen : 0;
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
