// What the reports read: the same files as a run, with the same readers and the same failures,
// but nothing changed to read them. Where a run's existence test would delete an empty data
// file, a report leaves it and says so.
#pragma once

#include <string>
#include <vector>

#include "common/data_files.h"
#include "swapper/run/load.h"

namespace orb::swapper {

struct ReportInputs {
    SwapSettings settings;
    Targets targets{};
    std::vector<HolidayRecord> holidays;
    // What a run would do to the files while reading them, one line each.
    std::vector<std::string> notes;
};

// ORBENT.INI (failure 252), BBSTYPE.DAT (package 2 when missing), SWAP.DAT (253) and, when
// `with_holidays`, ORBENT.DAT (254), from the working directory. The notes made before a failure
// stay in `inputs`.
void LoadReportInputs(ReportInputs& inputs, bool with_holidays);

}  // namespace orb::swapper
