#include "swapper/run/load.h"

#include <sys/stat.h>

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

std::string NormalisePath(std::string_view stored) {
    std::string path = Trim(stored);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

std::filesystem::path InDirectory(const std::filesystem::path& dir, const std::filesystem::path& path) {
    return dir.empty() || path.is_absolute() ? path : dir / path;
}

bool ExistenceTest::operator()(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size >= 1) return true;
    empty_.push_back(file);
    return false;
}

SwapSettings LoadSwapSettings(const std::filesystem::path& dir, ExistenceTest& exists) {
    SwapSettings s;
    const std::filesystem::path settings = InDirectory(dir, kSettingsFile);
    const std::filesystem::path bbs_type = InDirectory(dir, kBbsTypeFile);
    if (!exists(settings)) throw Failure(failure::kSettingsMissing);
    s.record = ReadSettings(settings);
    s.bbs_type = exists(bbs_type) ? ReadBbsType(bbs_type) : 2;
    s.codes = CodesForPackage(s.bbs_type);
    s.source = NormalisePath(s.record.source_path);
    s.target = NormalisePath(s.record.target_path);
    s.source_dir = InDirectory(dir, s.source);
    s.target_dir = InDirectory(dir, s.target);
    return s;
}

void CountTargets(TargetFile& file) {
    file.active_count = 0;
    file.flagged_count = 0;
    for (const TargetRecord& t : file.targets) {
        if (t.on_off == 1) ++file.active_count;
        if (t.flagged == 1) ++file.flagged_count;
    }
}

TargetFile LoadTargetFile(const std::filesystem::path& dir, ExistenceTest& exists) {
    const std::filesystem::path targets = InDirectory(dir, kTargetsFile);
    if (!exists(targets)) throw Failure(failure::kTargetsMissing);
    TargetFile file;
    file.targets = LoadTargets(targets);
    CountTargets(file);
    return file;
}

}  // namespace orb::swapper
