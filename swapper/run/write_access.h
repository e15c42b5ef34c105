// Whether a run can write what it will write, found while planning so that a run that could not
// finish never starts: SWAP.DAT is replaced through a temporary file in the working directory, and
// every display file through one in the Target directory, so the run's user must be able to make
// files in both. Nothing is made to find out (common/directory_access.h): the dry run and the
// check plan the same way and change nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "common/failure.h"
#include "swapper/run/load.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

// The failures of the directories a run writes in that the run's user cannot make files in: the
// working directory `working_dir` (the process's own when empty), then the Target directory when
// `writes_target_dir` (a target gets a new screen). Empty when both can be written.
std::vector<Failure> WriteAccessFailures(const std::filesystem::path& working_dir,
                                         const SwapSettings& settings, bool writes_target_dir);

// The Target directory's part of WriteAccessFailures.
std::optional<Failure> TargetDirectoryWriteFailure(const SwapSettings& settings);

// Throws the first of WriteAccessFailures for a plan that has work.
void RequireWriteAccess(const Plan& plan);

}  // namespace orb::swapper
