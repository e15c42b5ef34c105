#include "swapper/run/run.h"

#include <sys/random.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <new>

#include "common/utilities.h"
#include "swapper/run/apply_plan.h"
#include "swapper/run/banner.h"
#include "swapper/run/file_names.h"
#include "swapper/run/plan.h"

namespace orb::swapper {
namespace {

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

void ShowBanner(Output& out) {
    ui::TextPage page;
    DrawBanner(page);
    out.ShowBanner(page, BannerPlainLine());
}

int RunSteps(Output& out, const std::filesystem::path& dir, const Clock& clock, RunTally& tally) {
    // Start-up: a clean screen and today's date; then the night is planned, which changes nothing.
    out.ClearScreen();
    const Date today = clock.today();
    RandomSequence random(clock.random_seed ? clock.random_seed() : SystemRandomSeed());
    const Plan plan = MakePlan(dir, today, random);

    out.Heading(RunHeading(plan, clock.now()));
    ShowBanner(out);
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
            if (f.is_platform()) lines.push_back(Printable(f.reason()));
            return lines;
        }
        case failure::kScreenMissing:
            return {" You are missing your screen from ", " HOLISCRN.ZIP or your screens subdirectory! "};
        default:
            break;
    }
    std::vector<std::string> lines{f.ErrorLine()};
    // The file named may come from a data file: nothing in it reaches the terminal as a control code.
    if (f.is_platform()) lines.push_back(Printable(f.DetailLine()));
    return lines;
}

void ReportError(const Failure& failure, Output& out) {
    out.ClearScreen();
    for (const std::string& line : FailureLines(failure)) out.Line(line);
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
    // Every failure of the run ends here; SWAP.DAT is then not written.
    RunTally tally;
    int status = 1;
    try {
        try {
            status = RunSteps(out, working_dir, clock, tally);
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        ReportError(f, out);
        status = 1;
    }
    out.LastLine(EndingLine(tally, status));
    return status;
}

}  // namespace orb::swapper
