#include "swapper/reports/report_inputs.h"

#include <sys/stat.h>

#include "common/failure.h"

namespace orb::swapper {
namespace {

// The existence test of a run without its delete: true for a file of at least one byte; an empty
// file is noted as one a run removes.
bool Present(const char* name, const std::string& then, std::vector<std::string>& notes) {
    struct stat st {};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size >= 1) return true;
    notes.push_back(std::string(name) + " is empty: a run that reads it deletes it and " + then + ".");
    return false;
}

}  // namespace

void LoadReportInputs(ReportInputs& in, bool with_holidays) {
    if (!Present(kSettingsFile, "stops (it counts as missing)", in.notes)) throw Failure(failure::kSettingsMissing);
    in.settings.record = ReadSettings();
    in.settings.bbs_type = Present(kBbsTypeFile, "uses package 2", in.notes) ? ReadBbsType() : 2;
    in.settings.codes = CodesForPackage(in.settings.bbs_type);
    in.settings.source = NormalisePath(in.settings.record.source_path);
    in.settings.target = NormalisePath(in.settings.record.target_path);
    in.settings.source_dir = in.settings.source;
    in.settings.target_dir = in.settings.target;

    if (!Present(kTargetsFile, "stops (it counts as missing)", in.notes)) throw Failure(failure::kTargetsMissing);
    in.targets = LoadTargets();

    if (!with_holidays) return;
    if (!Present(kHolidaysFile, "stops (it counts as missing)", in.notes)) throw Failure(failure::kHolidaysMissing);
    in.holidays = LoadHolidays();
}

}  // namespace orb::swapper
