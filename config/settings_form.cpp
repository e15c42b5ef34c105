#include "config/settings_form.h"

#include <algorithm>
#include <optional>

#include "common/cp437.h"
#include "common/path_spelling.h"
#include "common/utilities.h"

namespace orb::config {

// Row order is menu order: index 0 is item 1. The first number is the right edge of the edit
// window. The graphic prompt needs 60: its 35 characters start at column 24 and end at 58, past
// the usual 57.
const std::array<TextSetting, kTextSettings>& TextSettings() {
    static const std::array<TextSetting, kTextSettings> settings = {{
        {" Sysop Name: ", " Enter Sysop Name ", 57, width::kName, kDefaultSysopName, &Settings::sysop_name,
         ShownCase::kProper},
        {" BBS Name: ", " Enter BBS Name ", 57, width::kName, kDefaultBbsName, &Settings::bbs_name,
         ShownCase::kProper},
        {" Source Path: ", " Enter Source Path ", 57, width::kPath, "C:\\WC30\\EVENT1\\SCREENS\\",
         &Settings::source_path, ShownCase::kAsStored},
        {" Target Path: ", " Enter Target Path ", 57, width::kPath, "C:\\WC30\\DISP\\",
         &Settings::target_path, ShownCase::kAsStored},
        {" Archive File: ", " Enter Archive File Name ", 57, width::kArchive, nullptr,
         &Settings::archive_file, ShownCase::kAsStored},
        {" ASCII Screen: ", " Enter ASCII File Type (ex. BBS) ", 57, width::kFileType, "BBS",
         &Settings::ascii_screen, ShownCase::kUpper},
        {" ANSI Screen: ", " Enter ANSI File Type (ex. SCR) ", 57, width::kFileType, "SCR",
         &Settings::ansi_screen, ShownCase::kUpper},
        {" Graphic Screen: ", " Enter Graphic File Type (ex. RIP) ", 60, width::kFileType, "RIP",
         &Settings::graphic_screen, ShownCase::kUpper},
    }};
    return settings;
}

// Returns a changed copy and leaves the record alone; a type stored as "scr" comes back as "SCR".
std::string WorkingValue(const TextSetting& setting, const Settings& record) {
    std::string value = Trim(record.*setting.field);
    switch (setting.shown) {
        case ShownCase::kProper:
            return ProperCase(value);
        case ShownCase::kUpper:
            return ToUpper(value);
        case ShownCase::kAsStored:
            break;
    }
    return value;
}

void PathsInCp437(Settings& record, const std::filesystem::path& working_dir) {
    for (std::string Settings::*field : {&Settings::source_path, &Settings::target_path}) {
        const std::string path = Trim(record.*field);
        std::string seen = path;
        std::replace(seen.begin(), seen.end(), '\\', '/');
        if (!IsUtf8DirectoryAsStored(seen, working_dir)) continue;
        if (std::optional<std::string> cp437 = NameInCp437(path))
            record.*field = PadRight(*cp437, width::kPath);
    }
}

// Every text is 24 characters long, so the form item keeps its layout whichever package is set; an
// unknown number gives blanks.
std::string ClearScreenText(int bbs_type) {
    switch (bbs_type) {
        case 1:
            return PadRight("Disabled", 24);
        case 2:
            return "Wildcat! 3.x   (@CLS@)  ";
        case 3:
            return "Renegade       (@7)     ";
        case 4:
            return "Spitfire        n/a     ";
        case 5:
            return "PCBoard         (@cls@) ";
        case 6:
            return "RYBBS           n/a     ";
        default:
            return std::string(24, ' ');
    }
}

// The editor stores the chosen position as the package number, so the order must match the cases
// of ClearScreenText: Renegade, third here, is case 3 there.
const std::array<std::string, 6>& PackageItems() {
    static const std::array<std::string, 6> items = {
        "  Disable ----------", "  Wildcat! 3.x      ", "  Renegade          ",
        "  Spitfire          ", "  PCBoard           ", "  RYBBS             ",
    };
    return items;
}

}  // namespace orb::config
