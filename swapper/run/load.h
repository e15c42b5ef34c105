// Loading what one run works with: the settings with the BBS package's codes, the ten targets and
// the holidays.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/records.h"

namespace orb::swapper {

// The clear-screen and colour codes that a BBS package understands.
struct ScreenCodes {
    std::string cls;     // at most 5 characters
    std::string colour;  // at most 6 characters
    bool operator==(const ScreenCodes&) const = default;
};
ScreenCodes CodesForPackage(int bbs_type);

// A Source or Target Path as the run uses it: trimmed, "\" read as "/", ending in "/". A blank
// path is the working directory ("./"). Held at full length: the field's 30 characters do not cut
// the separator off.
std::string NormalisePath(std::string_view stored);

// `path` as seen from the working directory `dir` (the process's own when empty).
std::filesystem::path InDirectory(const std::filesystem::path& dir, const std::filesystem::path& path);

struct SwapSettings {
    Settings record;
    // The normalised Source and Target Paths as the file system spells them (common/path_spelling.h),
    // as messages name them.
    std::string source;
    std::string target;
    std::filesystem::path source_dir;  // the Source directory, from the working directory
    std::filesystem::path target_dir;  // the Target directory, from the working directory
    int bbs_type = 2;
    ScreenCodes codes;
};

struct TargetFile {
    Targets targets;
    int active_count = 0;   // On/Off Switch exactly 1
    int flagged_count = 0;  // Flagged for Holiday exactly 1, on or off
};

// A target the run works on: switched on, with a name that is a plain file name. Only for such
// a target is the Target directory ever looked in.
bool IsActiveAndNamed(const TargetRecord& target);
bool AnyActiveAndNamed(const Targets& targets);

// The working directory's data files as the run reads them, read once: the days are planned
// from them (plan.h), and every report reads them so. A failure is kept, not thrown; nothing
// after it is read.
struct WorkingFiles {
    std::filesystem::path dir;  // "" for the process's own
    bool settings_read = false;
    bool targets_read = false;
    std::optional<Failure> failure;
    // Data files of no bytes: they count as missing. The run deletes them; a report says so.
    std::vector<std::filesystem::path> empty_files;
    SwapSettings settings;
    TargetFile targets;
    // ORBENT.DAT: read when an active target is flagged for holidays, or when always asked for.
    std::optional<std::vector<HolidayRecord>> holidays;
};

enum class HolidayFile { kWhenFlagged, kAlways };

// ORBENT.INI (failure 252 when missing), BBSTYPE.DAT (package 2 when missing), SWAP.DAT (253)
// and ORBENT.DAT (254), from the working directory `dir`.
WorkingFiles LoadWorkingDir(const std::filesystem::path& dir,
                            HolidayFile holidays = HolidayFile::kWhenFlagged);

}  // namespace orb::swapper
