// A swapper working directory in a scratch folder: the data files, a screens folder (Source) and a
// display folder (Target), for in-process and end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/records.h"
#include "swapper/run/load.h"
#include "tests/support/holiday_records.h"
#include "tests/support/temp_dir.h"

namespace orb::swapper::testing {

TargetRecord MakeTarget(const std::string& name, int on, int flagged, int sequence, int last,
                        const std::vector<std::string>& screens);
using orb::testing::Database;
using orb::testing::MakeHoliday;

class WorkDir {
  public:
    WorkDir();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path screens() const { return dir_ / "screens"; }
    std::filesystem::path display() const { return dir_ / "display"; }

    // ORBENT.INI, BBSTYPE.DAT (unless bbs_type is 0), SWAP.DAT and ORBENT.DAT (unless empty).
    void WriteDataFiles() const;
    // The settings as a run holds them after loading, with absolute paths, for in-process tests.
    SwapSettings Loaded() const;

    void Screen(const std::string& name, const std::string& text) const;
    void Display(const std::string& name, const std::string& text) const;
    // Names in the display folder, sorted.
    std::vector<std::string> DisplayNames() const;
    std::vector<std::string> ScreenNames() const;

    Settings settings;
    int bbs_type = 2;
    Targets targets;
    std::vector<HolidayRecord> holidays;

  private:
    orb::testing::TempDir dir_;
};

}  // namespace orb::swapper::testing
