// The state the configuration program's editors share for the whole run.
#pragma once

#include <chrono>
#include <filesystem>

#include "common/data_files.h"
#include "common/records.h"
#include "common/utilities.h"
#include "config/holiday_tables.h"
#include "ui/console.h"

namespace orb::config {

struct ProgramState {
    explicit ProgramState(ui::Console& c, std::filesystem::path working_dir = ".")
        : console(c), dir(std::move(working_dir)) {}

    ui::Console& console;
    std::filesystem::path dir;  // the working directory holding the data files

    int mouse_present = 0;  // MousePresent: passed to every widget and mouse call
    int video_type = 0;
    int current_year = 0;     // CurrentYear
    int print_cancelled = 0;  // PrintCancelled: 99 after the user cancelled a printer failure
    int last_main_choice = 1;

    // The settings editor's working record keeps its content between visits.
    Settings settings_record = Settings::Blank();
    int bbs_type = 2;

    // The target-file editor's table: read from SWAP.DAT at every entry, written on a confirmed save.
    Targets targets{};
    // How long a save of SWAP.DAT waits for a nightly run to end before it offers to try again.
    std::chrono::milliseconds run_lock_wait{3000};

    // The holiday editor's tables, kept (stale) between its runs, and the sort's pivot source.
    HolidayTables holiday;
    RandomSequence random;

    std::filesystem::path File(const char* name) const { return dir / name; }
};

}  // namespace orb::config
