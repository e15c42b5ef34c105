// Placeholder until the holiday editor lands: reports the database as missing or returns.
#include "config/holiday_editor.h"

#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"

namespace orb::config {

void HolidayEditor(ProgramState& state) {
    if (!FileExists(state.File(kHolidaysFile))) throw Failure(failure::kHolidaysMissing);
}

}  // namespace orb::config
