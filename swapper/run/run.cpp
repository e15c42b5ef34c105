#include "swapper/run/run.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "common/run_lock.h"
#include "common/utilities.h"
#include "swapper/run/apply_plan.h"
#include "swapper/run/file_names.h"
#include "swapper/run/plan.h"
#include "swapper/run/stopped_midway.h"

namespace orb::swapper {
namespace {

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

// A working directory that has no ORBENT.INI gets no lock file: a run started in the wrong place
// by mistake leaves nothing behind and fails on the missing file as it always did.
bool HoldsSettings(const std::filesystem::path& dir) {
    struct stat st {};
    return ::lstat(InDirectory(dir, kSettingsFile).c_str(), &st) == 0;
}

int RunSteps(Output& out, const std::filesystem::path& dir, const Clock& clock, RunTally& tally) {
    // Start-up: a clean screen and today's date; then the night is planned, which changes nothing.
    out.ClearScreen();
    const Date today = clock.today();
    // Taken before SWAP.DAT is read, so that no other run or save comes between reading the
    // rotations and writing them back. A lock that cannot be had at all (no right to make its
    // file) stops only a run with work, once planned: one with nothing to do writes nothing, and a
    // plan's own failure says more.
    std::optional<RunLock> lock;
    std::optional<Failure> no_lock;
    if (HoldsSettings(dir)) {
        try {
            lock = RunLock::Take(dir, clock.lock_wait);
        } catch (const Failure& f) {
            no_lock = f;
        }
        if (!lock && !no_lock) {
            Plan waited;
            waited.today = today;
            out.Heading(RunHeading(waited, clock.now()));
            out.Line(std::string("Another run is going on in this working directory (it holds ") +
                     kRunLockFile + "); this one waited for it and changed nothing.");
            out.Finish();
            return 1;
        }
    }
    RandomSequence random(clock.random_seed ? clock.random_seed() : SystemRandomSeed());
    Planner planner(LoadWorkingDir(dir));
    const Plan plan = planner.PlanDay(today, random);

    out.Heading(RunHeading(plan, clock.now()));
    out.ShowBanner();
    out.Chirp();
    if (plan.settings_read) out.SetColour(kLightGrey, kBlack);
    if (plan.targets_read) out.StartRunLines();

    DeleteEmptyFiles(plan);
    if (plan.failure) throw *plan.failure;
    if (plan.nothing_to_do) {
        tally.nothing_to_do = true;
        out.Line("Nada damn thing.");
        out.Finish();
        return 0;
    }
    if (no_lock) throw *no_lock;

    const int status = ApplyPlan(plan, out, clock.now(), tally);
    out.SetColour(kLightGrey, kBlack);
    out.Finish();
    return status;
}

}  // namespace

std::vector<std::string> FailureLines(const Failure& f) {
    const std::string working = " ORBENT working directory.  Error!   ";
    switch (f.number()) {
        case failure::kHolidaysMissing:
            return {" You are missing ORBENT.DAT from the ", working};
        case failure::kTargetsMissing:
            return {" You are missing SWAP.DAT from the ", working};
        case failure::kSettingsMissing:
            return {" You are missing ORBENT.INI from the ", working};
        case failure::kArchiveMissing: {
            std::vector<std::string> lines{" You are missing HOLISCRN.ZIP from the ",
                                           " ORBENT screens directory.    Error!   "};
            if (f.is_platform()) lines.push_back(PrintableName(f.reason()));
            return lines;
        }
        case failure::kScreenMissing:
            return {" You are missing your screen from ", " HOLISCRN.ZIP or your screens subdirectory! "};
        default:
            break;
    }
    std::vector<std::string> lines{f.ErrorLine()};
    // The file named may come from a data file: nothing in it reaches the terminal as a control code.
    // A failure names files as the file system spells them.
    if (f.is_platform()) lines.push_back(PrintableName(f.DetailLine()));
    return lines;
}

void ReportError(const Failure& failure, Output& out) {
    out.ClearScreen();
    for (const std::string& line : FailureLines(failure)) out.Line(line);
    if (const auto* midway = dynamic_cast<const StoppedMidway*>(&failure))
        for (const std::string& line : midway->lines()) out.Line(line);
    out.Finish();
}

std::uint64_t SystemRandomSeed() {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
    // Without the random source (a kernel before 3.17): the clock's nanoseconds and the process.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
}

int RunSwapper(Output& out, const std::filesystem::path& working_dir, const Clock& clock) {
    // Every failure of the run ends here, and in a log the last line says how the run ended.
    RunTally tally;
    int status = 1;
    try {
        status = RunSteps(out, working_dir, clock, tally);
    } catch (const Failure& f) {  // by reference: a run stopped midway says how far it got
        ReportError(f, out);
        status = 1;
    } catch (const std::exception&) {
        ReportError(CurrentFailure(), out);
        status = 1;
    }
    out.LastLine(EndingLine(tally, status));
    return status;
}

}  // namespace orb::swapper
