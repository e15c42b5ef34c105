// Applying a night's plan: the display files put in place target by target, with the run's lines,
// the rotations written back to SWAP.DAT.
#pragma once

#include <ctime>
#include <string>

#include "swapper/run/output.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

// Exit status of a run that completed but left one or more active targets with what they showed
// before (their new screen found nowhere, refused, or blank).
inline constexpr int kExitKeptScreen = 3;

// Deletes the data files of no bytes the plan found, as the existence test does.
void DeleteEmptyFiles(const Plan& plan);

// One target: its lines, its new display files swapped in, then its old ones that none replaced
// removed. A target that keeps its screen is not touched.
void ApplyTarget(const TargetPlan& target, const SwapSettings& settings, Output& out);

// Applies a plan that met no failure and has work: temporaries of killed runs swept, every
// target's plan applied, the holidays no target got named, SWAP.DAT written. Returns 0, or
// kExitKeptScreen. Failures of the file work are thrown.
int ApplyPlan(const Plan& plan, Output& out, std::time_t now);

// Why a screen of another type is refused: "X.BBS is of none of the types ASC, ANS, RIP".
std::string OtherTypeText(const std::string& title, const SwapSettings& settings);

// A holiday as the run's lines name it: its name, or its screen title when it has none.
std::string HolidayName(const DatedHoliday& holiday);

// The run's first line in a log: the date and time, and today's holidays by name when they were
// read.
std::string RunHeading(const Plan& plan, std::time_t now);

}  // namespace orb::swapper
