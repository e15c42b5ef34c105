// One night's work as a plan: computed from the data files, the date and a random sequence
// without changing anything, then applied (apply_plan.h). Reports on a night (a dry run, a check)
// read the same plan and never apply it, so they cannot disagree with the run they describe.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/run/choose_screens.h"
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

// A file that goes in with the chosen screen: a text screen's graphic companion (graphic support
// on), or its text companion, the same-named screen of the other text type.
struct CompanionPlan {
    std::string name;                   // the screen's title with the companion's type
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
    // A text screen's same-named screen of the other text type (XMAS.ANS beside XMAS.ASC). When
    // it is found nowhere, the target's old file of that type goes as before.
    std::optional<CompanionPlan> text_companion;
    ScreenLookup lookup;                     // the screen's, when looked for
    std::optional<DisplayWrite> screen;      // kInstall
    // kInstall: the old display files that no new one replaces, removed once the new ones are in.
    std::vector<std::string> removes;

    // Whether the target keeps what it shows now although it is on: it counts towards exit
    // status 3.
    bool KeepsCurrentScreen() const { return outcome != Outcome::kIdle && outcome != Outcome::kInstall; }
    // The display files written: the companions first (graphic, then text), the screen last.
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
    // Data files of no bytes, which the run deletes (they count as missing).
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
};

// Plans days from the working directory's files as loaded once (LoadWorkingDir): the run plans
// its night, a check of the year each of its nights in turn. What planning finds stays for the
// days after: the holidays dated for each year, every screen looked up, the Target directory as
// read.
class Planner {
  public:
    explicit Planner(WorkingFiles files);
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    const WorkingFiles& files() const { return files_; }
    ScreenSource& screens() { return screens_; }

    // The night of `today`, the random draws taken from `random`. Changes nothing; the loading's
    // failure, or the first one planning meets, is recorded in the plan, not thrown.
    Plan PlanDay(Date today, RandomSequence& random, const PlanOptions& options = {});

    // The days planned next start where the run of `plan`'s night leaves the rotations in
    // SWAP.DAT: with its Last Copied words, unless it failed.
    void CarryForward(const Plan& plan);

    // The holidays of `year` dated once (ORBENT.DAT must have been read); a failure of dating
    // them (a 15th table-dated holiday) is thrown each time.
    const DatedLists& Dated(int year);

  private:
    WorkingFiles files_;
    ScreenSource screens_;
    std::shared_ptr<const DirectoryIndex> target_listing_;  // once a day needed it
    std::map<int, std::variant<DatedLists, Failure>> dated_;
};

// Whether screen `title` (trimmed) is of one of the three screen types of the settings.
bool IsOfAScreenType(const std::string& title, const SwapSettings& settings);

// The graphic companion of screen `title` (trimmed): nothing for a graphic screen, or with
// graphic support off.
std::optional<std::string> CompanionName(const std::string& title, const SwapSettings& settings);

// The text companion of screen `title` (trimmed): the title with the other text type when it is
// of the ASCII or the ANSI type; nothing for another type, or when the other text type is blank,
// the same, or the graphic type.
std::optional<std::string> TextCompanionName(const std::string& title, const SwapSettings& settings);

// The Target directory read, as a plan reads it once for all targets.
DirectoryIndex TargetListing(const SwapSettings& settings);

// The plan of one target whose choice is made: what it gets, from where, under which names, and
// what goes. Failures it meets (the archive missing, 76, 9) are thrown.
TargetPlan PlanTarget(int number, const TargetRecord& record, const Choice& choice, const SwapSettings& settings,
                      ScreenSource& screens, const DirectoryIndex& target_listing,
                      const PlanOptions& options = {});

}  // namespace orb::swapper
