// Applying a night's plan: the display files put in place target by target, with the run's lines,
// the rotations written back to SWAP.DAT.
#pragma once

#include <ctime>
#include <string>

#include "swapper/run/originals.h"
#include "swapper/run/output.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

// Exit status of a run that completed but left one or more active targets with what they showed
// before (their new screen found nowhere, refused, or blank).
inline constexpr int kExitKeptScreen = 3;

// Deletes the data files of no bytes the plan found, as the existence test does.
void DeleteEmptyFiles(const Plan& plan);

// What became of a target.
enum class Applied {
    kIdle,     // off, or without a name: nothing done, nothing shown
    kSwapped,  // its new screens are in
    kKept,     // it keeps what it shows now (refused, found nowhere, or no copy could be kept)
};

// One target: its lines, a copy kept in originals/ of each display file of the board's own that
// the run replaces or removes, its new display files swapped in, then its old ones that none
// replaced removed, each named. A target that keeps its screen is not touched.
// `written`, when given, counts the new display files put in place.
Applied ApplyTarget(const TargetPlan& target, const SwapSettings& settings, Originals& originals, Output& out,
                    int* written = nullptr);

// How far a run got, counted as it goes, so that a failure half-way leaves the targets done.
struct RunTally {
    bool nothing_to_do = false;
    int swapped = 0;
    int kept = 0;
};

// The last line of a run in a log: "3 targets swapped, 1 kept its screen; exit status 3."
std::string EndingLine(const RunTally& tally, int status);

// Applies a plan that met no failure and has work: temporaries of killed runs swept, every
// target's plan applied, the holidays no target got named, SWAP.DAT written. Returns 0, or
// kExitKeptScreen; `tally` counts the targets as they go. A failure of the file work is thrown as
// StoppedMidway (stopped_midway.h), once SWAP.DAT records the steps of the targets done.
int ApplyPlan(const Plan& plan, Output& out, std::time_t now, RunTally& tally);

// Why a screen of another type is refused: "X.BBS is of none of the types ASC, ANS, RIP".
std::string OtherTypeText(const std::string& title, const SwapSettings& settings);

// A holiday as the run's lines name it: its name, or its screen title when it has none.
std::string HolidayName(const DatedHoliday& holiday);

// The run's first line in a log: the date and time, and today's holidays by name when they were
// read.
std::string RunHeading(const Plan& plan, std::time_t now);

}  // namespace orb::swapper
