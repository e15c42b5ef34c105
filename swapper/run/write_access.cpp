#include "swapper/run/write_access.h"

#include "common/directory_access.h"

namespace orb::swapper {
std::vector<Failure> WriteAccessFailures(const std::filesystem::path& working_dir,
                                         const SwapSettings& settings, bool writes_target_dir) {
    std::vector<Failure> failures;
    if (std::optional<Failure> f = CannotMakeFilesIn(working_dir, ShownDirectory(working_dir)))
        failures.push_back(std::move(*f));
    if (writes_target_dir)
        if (std::optional<Failure> f = TargetDirectoryWriteFailure(settings)) failures.push_back(std::move(*f));
    return failures;
}

std::optional<Failure> TargetDirectoryWriteFailure(const SwapSettings& settings) {
    std::string shown = settings.target;
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return CannotMakeFilesIn(settings.target_dir, shown);
}

void RequireWriteAccess(const Plan& plan) {
    if (plan.nothing_to_do) return;
    bool writes_target_dir = false;
    for (const TargetPlan& target : plan.targets)
        writes_target_dir = writes_target_dir || target.outcome == TargetPlan::Outcome::kInstall;
    std::vector<Failure> failures = WriteAccessFailures(plan.working_dir, plan.settings, writes_target_dir);
    if (!failures.empty()) throw failures.front();
}

}  // namespace orb::swapper
