// The texts of the settings form: the eight text settings with their edit windows and defaults,
// the clear-screen texts of the BBS packages and the package chooser's items.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

#include "common/records.h"

namespace orb::config {

// The two names are shown in proper case and the file types in capitals; the paths and the
// archive name are shown as stored, since on Linux their letter case is part of the path.
enum class ShownCase { kProper, kUpper, kAsStored };

struct TextSetting {
    const char* label;          // form label, e.g. " Sysop Name: "
    const char* prompt;         // edit window prompt
    int window_right;           // right column of the edit window
    std::size_t width;          // field width in the record, also the edit width
    const char* default_value;  // nullptr: none, an empty value stays empty
    std::string Settings::*field;
    ShownCase shown;
};

inline constexpr int kTextSettings = 8;
inline constexpr std::size_t kFormItemWidth = 45;
inline constexpr int kFormItems = 13;

// Items 1 to 8 of the form, in order.
const std::array<TextSetting, kTextSettings>& TextSettings();

// The default names, proper case already so that the form shows them as they are.
inline constexpr const char* kDefaultSysopName = "Your Name";
inline constexpr const char* kDefaultBbsName = "Your BBS";

// The working value of a field: trimmed, then in proper case, in capitals or as stored.
std::string WorkingValue(const TextSetting& setting, const Settings& record);

// A Source or Target Path that an earlier orbent --init stored in UTF-8 (one that names an
// existing directory so, from `working_dir`) in code page 437, as the form shows and saves paths,
// where the code page can spell it: the run reads it as the same directory.
void PathsInCp437(Settings& record, const std::filesystem::path& working_dir);

// The 24-character clear-screen text of a BBS package (1 to 6).
std::string ClearScreenText(int bbs_type);

// The six 20-character items of the package chooser.
const std::array<std::string, 6>& PackageItems();

}  // namespace orb::config
