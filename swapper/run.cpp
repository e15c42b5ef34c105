#include "swapper/run.h"

#include <ctime>
#include <filesystem>
#include <new>
#include <optional>

#include "common/data_files.h"
#include "common/utilities.h"
#include "swapper/banner.h"
#include "swapper/choose_screens.h"
#include "swapper/file_names.h"
#include "swapper/install_screens.h"
#include "swapper/leftover_temporaries.h"
#include "swapper/load.h"
#include "swapper/screen_source.h"

namespace orb::swapper {
namespace {

int SystemSecondsSinceMidnight() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

// The temporary files that killed runs and saves left beside SWAP.DAT and the active targets'
// display files.
void RemoveLeftovers(const SwapSettings& settings, const Targets& targets, std::time_t now) {
    RemoveLeftoverTemporaries(".", {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile}, now);
    std::vector<std::string> display_files;
    for (const TargetRecord& t : targets) {
        const std::string name = Trim(t.target_name);
        if (t.on_off != 1 || !IsPlainFileName(name)) continue;
        for (const std::string& type :
             {settings.record.ascii_screen, settings.record.ansi_screen, settings.record.graphic_screen}) {
            std::string file_name = name + "." + Trim(type);
            if (IsPlainFileName(file_name)) display_files.push_back(file_name);
        }
    }
    if (!display_files.empty()) RemoveLeftoverTemporaries(settings.target, display_files, now);
}

void ShowBanner(Output& out) {
    ui::TextPage page;
    DrawBanner(page);
    out.ShowBanner(page, BannerPlainLine());
}

int RunSteps(Output& out, const Clock& clock) {
    // Start-up: a clean screen and today's date.
    out.ClearScreen();
    const Date today = clock.today();
    ShowBanner(out);

    out.Chirp();
    const SwapSettings settings = LoadSwapSettings();
    out.SetColour(kLightGrey, kBlack);

    TargetFile file = LoadTargetFile();
    out.StartRunLines();

    if (file.active_count == 0) {
        out.Line("Nada damn thing.");
        out.Finish();
        return 0;
    }

    RemoveLeftovers(settings, file.targets, clock.now());

    std::optional<std::vector<HolidayRecord>> holidays;
    if (file.flagged_count > 0) {
        if (!FileExists(kHolidaysFile)) throw Failure(failure::kHolidaysMissing);
        holidays = LoadHolidays();
    }
    const int seconds =
        clock.seconds_since_midnight ? clock.seconds_since_midnight() : SystemSecondsSinceMidnight();
    const Chosen chosen = ChooseForDay(file.targets, holidays ? &*holidays : nullptr, today, seconds);
    holidays.reset();

    ScreenSource screens(settings, out);
    SwapScreens(file.targets, chosen, settings, screens, out);

    SaveTargets(file.targets);
    out.SetColour(kLightGrey, kBlack);
    out.Finish();
    return 0;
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
        case failure::kArchiveMissing:
            return {" You are missing HOLISCRN.ZIP from the ", " ORBENT screens directory.    Error!   "};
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

int RunSwapper(Output& out, const Clock& clock) {
    // Every failure of the run ends here; SWAP.DAT is then not written.
    try {
        try {
            return RunSteps(out, clock);
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        ReportError(f, out);
        return 1;
    }
}

}  // namespace orb::swapper
