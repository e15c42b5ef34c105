#include "swapper/run/load.h"

#include <algorithm>

#include "common/path_spelling.h"
#include "common/utilities.h"
#include "swapper/run/file_names.h"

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

namespace {

// Whether `file` holds bytes; one of no bytes is noted in `files`, as it counts as missing.
bool Exists(const std::filesystem::path& file, WorkingFiles& files) {
    const FileFound found = TestFile(file);
    if (found.state == FileFound::State::kEmpty) files.empty_files.push_back(file);
    return found.holds_bytes();
}

SwapSettings LoadSwapSettings(WorkingFiles& files) {
    SwapSettings s;
    const std::filesystem::path settings = InDirectory(files.dir, kSettingsFile);
    const std::filesystem::path bbs_type = InDirectory(files.dir, kBbsTypeFile);
    if (!Exists(settings, files)) throw Failure(failure::kSettingsMissing);
    s.record = ReadSettings(settings);
    s.bbs_type = Exists(bbs_type, files) ? ReadBbsType(bbs_type) : 2;
    s.codes = CodesForPackage(s.bbs_type);
    s.source = DirectoryOnDisk(NormalisePath(s.record.source_path), files.dir);
    s.target = DirectoryOnDisk(NormalisePath(s.record.target_path), files.dir);
    s.source_dir = InDirectory(files.dir, s.source);
    s.target_dir = InDirectory(files.dir, s.target);
    return s;
}

TargetFile LoadTargetFile(WorkingFiles& files) {
    const std::filesystem::path targets = InDirectory(files.dir, kTargetsFile);
    if (!Exists(targets, files)) throw Failure(failure::kTargetsMissing);
    TargetFile file;
    file.targets = LoadTargets(targets);
    for (const TargetRecord& t : file.targets) {
        if (t.on_off == 1) ++file.active_count;
        if (t.flagged == 1) ++file.flagged_count;
    }
    return file;
}

}  // namespace

bool IsActiveAndNamed(const TargetRecord& target) {
    return target.on_off == 1 && IsPlainFileName(Trim(target.target_name));
}

bool AnyActiveAndNamed(const Targets& targets) {
    return std::any_of(targets.begin(), targets.end(), IsActiveAndNamed);
}

WorkingFiles LoadWorkingDir(const std::filesystem::path& dir, HolidayFile holidays) {
    WorkingFiles files;
    files.dir = dir;
    try {
        files.settings = LoadSwapSettings(files);
        files.settings_read = true;
        files.targets = LoadTargetFile(files);
        files.targets_read = true;
        const TargetFile& t = files.targets;
        if (holidays == HolidayFile::kAlways || (t.active_count > 0 && t.flagged_count > 0)) {
            const std::filesystem::path database = InDirectory(dir, kHolidaysFile);
            if (!Exists(database, files)) throw Failure(failure::kHolidaysMissing);
            files.holidays = LoadHolidays(database);
        }
    } catch (...) {
        files.failure = CurrentFailure();
    }
    return files;
}

}  // namespace orb::swapper
