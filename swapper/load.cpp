#include "swapper/load.h"

#include <algorithm>

#include "common/failure.h"
#include "common/utilities.h"

namespace orb::swapper {

ScreenCodes CodesForPackage(int bbs_type) {
    switch (bbs_type) {
        case 1:
            return {"", ""};
        case 2:
            return {"@CLS@", "@0F@"};
        case 3:
            return {"@7", "|15|16"};
        case 5:
            return {"@cls@", "@x0F"};
        default:
            return {"@CLS@", ""};
    }
}

// "SCREENS\ANS" becomes "SCREENS/ANS/". The closing slash lets callers such as InstallScreen
// append a file name directly.
std::string NormalisePath(std::string_view stored) {
    std::string path = Trim(stored);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

SwapSettings LoadSwapSettings() {
    SwapSettings s;
    if (!FileExists(kSettingsFile)) throw Failure(failure::kSettingsMissing);
    s.record = ReadSettings();
    s.bbs_type = FileExists(kBbsTypeFile) ? ReadBbsType() : 2;
    s.codes = CodesForPackage(s.bbs_type);
    s.source = NormalisePath(s.record.source_path);
    s.target = NormalisePath(s.record.target_path);
    return s;
}

void CountTargets(TargetFile& file) {
    // Starting from zero lets the count be repeated after the targets change. Only the exact value
    // 1 counts as on or flagged.
    file.active_count = 0;
    file.flagged_count = 0;
    for (const TargetRecord& t : file.targets) {
        if (t.on_off == 1) ++file.active_count;
        if (t.flagged == 1) ++file.flagged_count;
    }
}

TargetFile LoadTargetFile() {
    if (!FileExists(kTargetsFile)) throw Failure(failure::kTargetsMissing);
    TargetFile file;
    file.targets = LoadTargets();
    CountTargets(file);
    return file;
}

}  // namespace orb::swapper
