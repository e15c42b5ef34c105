/*
 * Builds the folders and records a swapper test starts from. The constructor makes both folders
 * and fills the records with defaults; a test then changes the public fields and calls
 * WriteDataFiles to put them on disk, or Loaded to get them in memory. Changes made after either
 * call need another call to show, while Screen and Display write their file at once.
 */
#include "tests/swapper/work_dir_support.h"

#include <algorithm>

namespace orb::swapper::testing {

TargetRecord MakeTarget(const std::string& name, int on, int flagged, int sequence, int last,
                        const std::vector<std::string>& screens) {
    TargetRecord t = TargetRecord::Blank();
    t.target_name = name;
    t.on_off = static_cast<std::int16_t>(on);
    t.flagged = static_cast<std::int16_t>(flagged);
    t.sequence_type = static_cast<std::int16_t>(sequence);
    t.last_copied = static_cast<std::int16_t>(last);
    // Names beyond the record's slots are dropped without an error, and slots left over stay as
    // Blank made them.
    for (std::size_t i = 0; i < screens.size() && i < t.swap_screens.size(); ++i)
        t.swap_screens[i] = screens[i];
    return t;
}

// The scratch folder is a member, so it is constructed before this body creates folders in it.
WorkDir::WorkDir() {
    std::filesystem::create_directory(screens());
    std::filesystem::create_directory(display());
    settings = Settings::Blank();
    settings.sysop_name = "Test Sysop";
    settings.bbs_name = "Test BBS";
    settings.source_path = "screens";
    settings.target_path = "display\\";  // DOS style, read as "/"
    settings.ansi_screen = "SCR";
    settings.ascii_screen = "BBS";
    settings.graphic_screen = "RIP";
    settings.graphic_support = 1;
    targets.fill(TargetRecord::Blank());
}

void WorkDir::WriteDataFiles() const {
    WriteSettings(settings, dir_ / kSettingsFile);
    // A skipped file is not deleted: one written by an earlier call stays.
    if (bbs_type != 0) WriteBbsType(static_cast<std::int16_t>(bbs_type), dir_ / kBbsTypeFile);
    SaveTargets(targets, dir_ / kTargetsFile);
    if (!holidays.empty()) SaveHolidays(holidays, dir_ / kHolidaysFile);
}

// Nothing is read from disk, and the folders come from the scratch directory, not from source_path
// and target_path in the record.
SwapSettings WorkDir::Loaded() const {
    SwapSettings s;
    s.record = settings;
    s.source = screens().string() + "/";
    s.target = display().string() + "/";
    s.source_dir = s.source;
    s.target_dir = s.target;
    s.bbs_type = bbs_type;
    s.codes = CodesForPackage(bbs_type);
    return s;
}

void WorkDir::Screen(const std::string& name, const std::string& text) const {
    orb::testing::WriteText(screens() / name, text);
}

void WorkDir::Display(const std::string& name, const std::string& text) const {
    orb::testing::WriteText(display() / name, text);
}

namespace {
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // Subfolders are listed by name too, but not entered.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so tests could not compare unsorted lists
    // reliably.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

std::vector<std::string> WorkDir::DisplayNames() const {
    return Names(display());
}
std::vector<std::string> WorkDir::ScreenNames() const {
    return Names(screens());
}

}  // namespace orb::swapper::testing
