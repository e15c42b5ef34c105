// orbent --dry-run: what the run of a night would do, target by target, from the run's own plan,
// which is never applied: the screen each target takes and why, where it comes from, the display
// files it would write (with their sizes and SHA-256) and remove, the clear-screen line. Nothing is
// written, renamed or deleted.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/date.h"
#include "swapper/command_line.h"
#include "swapper/run/plan.h"
#include "swapper/reports/screen_picture.h"

namespace orb::swapper {

// One display file the run would write.
struct PlannedFile {
    std::string name;  // its name in the Target directory
    bool replaces = false;
    std::uint64_t size = 0;
    std::string sha256;
};

// A picture of a text screen the report names.
struct ReportPicture : DrawnPicture {
    int target = 0;
    int slot = 0;  // a Random target's slot; 0 for the screen the target takes
    std::string title;
};

// A display file of the board's own the run would keep a copy of before it changes it.
struct PlannedCopy {
    std::string name;       // in the Target directory
    std::string kept_name;  // in originals/
};

struct DryRunReport {
    Plan plan;
    // Where the plan starts from: SWAP.DAT as it is for tonight's night and any before it; for a
    // later night, with its rotations carried forward through the nights from tonight to it.
    Date tonight;
    int nights_carried = 0;
    Date last_carried;
    int nights_failed = 0;  // of those, the ones whose run fails and so moves no rotation
    // Per target (index 0-9): a Random target whose slot shown last rests on the draws of the
    // nights carried; its random_options are every slot this night may get.
    std::array<bool, kTargetCount> draws_unknown{};
    // Per target (index 0-9): the display files written, companion first.
    std::array<std::vector<PlannedFile>, kTargetCount> files;
    // Per target: the copies kept first, and why none could be (the target then keeps its screen).
    std::array<std::vector<PlannedCopy>, kTargetCount> copies;
    std::array<std::string, kTargetCount> copy_problem;
    std::vector<std::string> notes;  // what the run would do to the data files to read them
    bool rendered = false;
    std::vector<ReportPicture> pictures;
    std::string render_problem;  // why no picture at all could be drawn
};

// The report of the night of `day` in working directory `dir` (the process's own when empty),
// `tonight` being the run's own night (today).
DryRunReport BuildDryRun(const std::filesystem::path& dir, Date day, Date tonight);

// Pictures of the text screens the report names, in `folder` (created if missing).
void RenderDryRun(DryRunReport& report, const std::string& folder);

void PrintDryRun(const DryRunReport& report, std::ostream& out);
std::string DryRunJson(const DryRunReport& report);

// The whole option: returns the exit status the run of that night would end with (0, 1 after a
// failure, 3 when a target would keep its screen; for a Random target, with the draw shown).
int RunDryRun(const CommandLine& command, std::ostream& out, Date today, const std::filesystem::path& dir = {});

}  // namespace orb::swapper
