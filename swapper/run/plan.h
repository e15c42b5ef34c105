// One night's work as a plan: computed from the data files, the date and a random sequence
// without changing anything, then applied (apply_plan.h). Reports on a night (a dry run, a check)
// read the same plan and never apply it, so they cannot disagree with the run they describe.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/run/choose_screens.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/run/load.h"
#include "swapper/run/screen_source.h"

namespace orb::swapper {

// One file the run puts in the Target directory.
struct DisplayWrite {
    std::string display_name;  // its exact name in the Target directory
    bool replaces = false;     // a file of that name is there now; it goes in the same step
    // The display file whose owner, group and mode it takes: the one it replaces, else the one
    // it stands in for (DisplayFiles::Model); "" for none.
    std::string model;
    Screen screen;             // what it is made from: an archive entry or a loose file
    // The clear-screen line that takes the place of the screen's first line, for a text screen
    // under a package with a clear-screen code.
    std::optional<std::string> header;
    // What is written, when the plan holds it (an archive screen, a screen with a header line);
    // otherwise the loose file is copied as it is at the time.
    std::shared_ptr<const std::vector<std::uint8_t>> content;
};

// The bytes `write` puts in place (reads a loose file that is copied as it is).
std::vector<std::uint8_t> ContentOf(const DisplayWrite& write);

// A text screen's graphic companion (graphic support on).
struct CompanionPlan {
    std::string name;                   // the screen's title with the graphic type
    bool refused = false;               // not a plain file name: not looked for
    ScreenLookup lookup;                // where it was found, if anywhere
    std::optional<DisplayWrite> write;  // when found
};

// A screen a Random target may get tonight.
struct RandomOption {
    int slot = 0;
    std::string title;                   // trimmed
    std::optional<ScreenLookup> lookup;  // only with PlanOptions::locate_random_options
};

struct TargetPlan {
    enum class Outcome {
        kIdle,           // off, or on with a blank name: nothing is done and nothing shown
        kRefusedName,    // the target's name is not a plain file name
        kRefusedTitle,   // the chosen title is not a plain file name
        kBlankTitle,     // the choice fell on a blank title
        kNotFound,       // the screen is neither in the archive nor loose
        kOtherType,      // the screen is of none of the three screen types: the board would not read it
        kInstall,        // the screen (and companion) go in, the old display files go
    };

    int number = 0;    // 1-10
    std::string name;  // the trimmed Target File Name
    Choice choice;     // what was chosen and why (choose_screens.h)
    // For a Random rotation: every slot it may land on (the one drawn is choice.slot).
    std::vector<RandomOption> random_options;
    std::string title;  // the trimmed chosen title
    Outcome outcome = Outcome::kIdle;
    std::vector<std::string> notes;  // file types that make no plain file name

    std::optional<CompanionPlan> companion;  // a text screen with graphic support on
    ScreenLookup lookup;                     // the screen's, when looked for
    std::optional<DisplayWrite> screen;      // kInstall
    // kInstall: the old display files that no new one replaces, removed once the new ones are in.
    std::vector<std::string> removes;

    // Whether the target keeps what it shows now although it is on: it counts towards exit
    // status 3.
    bool KeepsCurrentScreen() const { return outcome != Outcome::kIdle && outcome != Outcome::kInstall; }
    // The display files written, companion first.
    std::vector<const DisplayWrite*> Writes() const;
};

// One of today's holidays and the target it went to.
struct TodayHoliday {
    DatedHoliday holiday;
    int target = 0;  // 1-10, or 0 when no target was left for it
};

struct Plan {
    Date today;
    std::filesystem::path working_dir;  // "" for the process's own

    // How far the plan got: the settings, the targets, the holidays read.
    bool settings_read = false;
    bool targets_read = false;
    bool holidays_read = false;
    // The first failure the plan met. Nothing is applied then but the deletes below.
    std::optional<Failure> failure;
    // Data files of no bytes, which the existence test deletes (they count as missing).
    std::vector<std::filesystem::path> empty_files;

    SwapSettings settings;
    // The Target directory as the plan read it (once, for every target), when a target needed it;
    // the run's sweep of leftover temporaries looks in it too.
    std::shared_ptr<const DirectoryIndex> target_listing;
    bool nothing_to_do = false;  // no target is on ("Nada damn thing.")
    std::vector<TodayHoliday> today_holidays;
    std::array<TargetPlan, kTargetCount> targets;
    // SWAP.DAT as the run writes it back: the records read, with the new Last Copied words.
    Targets records;
    Targets records_before;
};

struct PlanOptions {
    // Look up every screen a Random target may get, not only the one drawn (for reports; the
    // nightly run does not need it).
    bool locate_random_options = false;
    // Make each archive screen with a clear-screen line as it is written, as the run does before
    // it changes anything. A report of where the screens come from (a check of many nights) can
    // leave that to ContentOf: it cannot fail. A loose screen is still read, as that can. A plan
    // made without is never applied.
    bool written_bytes = true;
};

// Plans the night of `today` in working directory `dir`, the random draws taken from `random`.
// Changes nothing; a failure is recorded in the plan, not thrown.
Plan MakePlan(const std::filesystem::path& dir, Date today, RandomSequence& random, const PlanOptions& options = {});

// What a plan reads from the working directory, read once to plan many days from the same files
// (a check of a year).
struct PlanInputs {
    SwapSettings settings;
    TargetFile file;
    std::optional<std::vector<HolidayRecord>> holidays;  // read when a target is flagged
};

// The plans of single targets made so far, for planning many days from the same files: a target
// whose choice and Last Copied are those of a day planned before gets that day's plan again,
// without looking anything up twice.
class TargetPlans {
  public:
    // `settings` must outlive this; `listing` is the Target directory as read (TargetListing).
    TargetPlans(const SwapSettings& settings, std::shared_ptr<const DirectoryIndex> listing);
    ~TargetPlans();
    const std::shared_ptr<const DirectoryIndex>& listing() const { return listing_; }
    // The plan kept for the target's choice; its own choice is that of the first night it was
    // made for (the night's is in NightPlan::choices). It stays while this lives.
    const TargetPlan& Plan(int number, const TargetRecord& record, const Choice& choice, const PlanOptions& options);
    ScreenSource& screens() { return screens_; }
    // Forgets the plans made (their lookups are no longer to be trusted); those handed out go.
    void Forget();
    // Failure 76 unless the Target directory is a directory, when an active target of `file` has
    // a plain name; looked at once, when first found.
    void RequireTargetDirectory(const TargetFile& file);

  private:
    const SwapSettings& settings_;
    std::shared_ptr<const DirectoryIndex> listing_;
    ScreenSource screens_;
    bool target_dir_found_ = false;
    // The plans, and a small open-addressed table of them by the choice each was made for (what
    // a target's plan depends on besides the record, which stays but for Last Copied), to look
    // them up in night after night: a slot holds the choice's hash and the plan, or no plan.
    std::deque<TargetPlan> kept_;
    std::vector<std::pair<std::uint64_t, const TargetPlan*>> made_;
    struct Files;
    std::array<std::unique_ptr<Files>, kTargetCount> files_;  // by target, when first needed
};

// One night of many planned from the same files (a check of a year), as MakePlan would plan it,
// kept light: the targets' plans are those TargetPlans keeps, and one NightPlan is reused night
// after night.
struct NightPlan {
    Date today;
    std::optional<Failure> failure;  // the one the run of that day meets after reading the files
    bool holidays_read = false;
    bool nothing_to_do = false;
    std::vector<TodayHoliday> today_holidays;
    Choices choices;                                        // the night's, by target
    std::array<const TargetPlan*, kTargetCount> targets{};  // null for a target not planned
    Targets records;                                        // with the new Last Copied words
    // The file `records` were copied from: between nights planned from it only the Last Copied
    // words change, and only they are copied again.
    const TargetFile* records_of = nullptr;
};

// Plans the night of `today` into `night` from the files `inputs` were read from, with the year's
// dated holidays in `dated` (those of that day are enough; null when none were read) and the
// targets planned by `plans`.
void PlanNight(NightPlan& night, const PlanInputs& inputs, const std::vector<DatedHoliday>* dated,
               TargetPlans& plans, Date today, RandomSequence& random, const PlanOptions& options = {});

// Whether screen `title` (trimmed) is of one of the three screen types of the settings.
bool IsOfAScreenType(const std::string& title, const SwapSettings& settings);

// The graphic companion of screen `title` (trimmed): nothing for a graphic screen, or with
// graphic support off.
std::optional<std::string> CompanionName(const std::string& title, const SwapSettings& settings);

// The Target directory read, as a plan reads it once for all targets.
DirectoryIndex TargetListing(const SwapSettings& settings);

// The plan of one target whose choice is made: what it gets, from where, under which names, and
// what goes. Failures it meets (the archive missing, 76, 9) are thrown.
TargetPlan PlanTarget(int number, const TargetRecord& record, const Choice& choice, const SwapSettings& settings,
                      ScreenSource& screens, const DirectoryIndex& target_listing,
                      const PlanOptions& options = {});

}  // namespace orb::swapper
