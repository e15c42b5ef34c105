#include "swapper/run/stopped_midway.h"

#include <optional>

#include "common/data_files.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {
namespace {

std::string Names(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + Printable(name);
    return text;
}

}  // namespace

StoppedMidway RecordStepsDone(const Plan& plan, const RunProgress& progress, const Failure& failure) {
    const std::size_t count = plan.targets.size();
    std::vector<std::string> swapped, kept;
    std::optional<std::string> in_part;
    for (std::size_t t = 0; t < count; ++t) {
        const TargetPlan& target = plan.targets[t];
        if (target.outcome == TargetPlan::Outcome::kIdle) continue;
        const bool installs = target.outcome == TargetPlan::Outcome::kInstall && !progress.kept[t];
        if (t < progress.done && installs) {
            swapped.push_back(target.name);
        } else if (t == progress.done && installs && progress.written > 0) {
            const std::size_t writes = target.Writes().size();
            in_part = Printable(target.name) + " (" +
                      (static_cast<std::size_t>(progress.written) < writes
                           ? std::to_string(progress.written) + " of its " + std::to_string(writes) +
                                 " new display files went in)"
                           : "its new display files went in, an old one that none replaces is still there)");
        } else {
            kept.push_back(target.name);
        }
    }

    // The steps of the targets done go to SWAP.DAT; those of the others stay as they were read.
    std::optional<Failure> not_recorded;
    if (progress.done >= count) {
        not_recorded = failure;  // SWAP.DAT's own save was what failed
    } else {
        Targets records = plan.records_before;
        bool moved = false;
        for (std::size_t t = 0; t < progress.done; ++t) {
            moved = moved || records[t].last_copied != plan.records[t].last_copied;
            records[t].last_copied = plan.records[t].last_copied;
        }
        if (moved) {
            try {
                SaveTargets(records, InDirectory(plan.working_dir, kTargetsFile));
            } catch (const Failure& f) {
                not_recorded = f;
            }
        }
    }

    std::vector<std::string> lines;
    if (!swapped.empty()) {
        lines.push_back(
            not_recorded
                ? "Swapped before the failure, but SWAP.DAT could not record it: " + Names(swapped) + "."
                : "Swapped before the failure, and recorded in SWAP.DAT: " + Names(swapped) + ".");
        // The reason, where it is not the failure's own.
        if (not_recorded && progress.done < count)
            lines.push_back(PrintableName(not_recorded->is_platform() ? not_recorded->DetailLine()
                                                                      : not_recorded->ErrorLine()));
    }
    if (in_part) lines.push_back("Changed in part: " + *in_part + ".");
    if (!kept.empty()) lines.push_back("Kept their screens: " + Names(kept) + ".");
    return StoppedMidway(failure, std::move(lines));
}

}  // namespace orb::swapper
