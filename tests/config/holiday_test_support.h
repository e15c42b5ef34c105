// Shared fixture of the holiday editor tests: the configuration program's fixture on a recording
// console that keeps every screen the program waited on, with a small ORBENT.DAT and key helpers
// for the menus, lists and fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/records.h"
#include "config/program_state.h"
#include "tests/config/config_fixture.h"
#include "tests/support/holiday_records.h"
#include "tests/support/record_bytes.h"
#include "tests/support/recording_console.h"
#include "tests/support/temp_dir.h"

namespace orb::testing {

class HolidayEditorTest : public config::ProgramFixture<RecordingConsole> {
  protected:
    HolidayEditorTest() : ProgramFixture(false, RecordingConsole::HandedTo::kProgram) {
        state.current_year = 2026;
    }

    // Writes ORBENT.DAT from `records`, followed by `tail` (stale bytes past the count).
    void WriteDatabase(const std::vector<HolidayRecord>& records,
                       const std::vector<std::uint8_t>& tail = {}) {
        std::vector<std::uint8_t> bytes = Encode(records);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        WriteBytes(DataFile(), bytes);
    }
    std::filesystem::path DataFile() const { return dir / kHolidaysFile; }
    std::filesystem::path ListFile() const { return dir / "HOLIDAY.LST"; }

    // The " Holiday Database " menu remembers its last item; these pick items relative to it.
    void MenuItem(int item) { PickFrom(menu_item_, 8, item); }
    // " Method of Sort ", which always opens on item 3.
    void SortItem(int item) {
        console.Down(item % 3);
        console.Enter();
    }
    // A row of the list window, which always opens on row 1.
    void ListRow(int row) {
        console.Pause(0.1);
        console.Down(row - 1);
        console.Enter();
    }

    // Leaves the list window (after a pause, so that it is seen).
    void LeaveList() {
        console.Pause(0.1);
        console.Esc();
    }
    // The form opens on item 1 and then on the item last chosen.
    void FormItem(int item) { PickFrom(form_item_, 11, item); }
    void OpenForm(int row) {
        ListRow(row);
        form_item_ = 1;
    }

    // Picks `item` of a menu of `count` items whose bar wraps round and stands on `current`.
    void PickFrom(int& current, int count, int item) {
        console.Pause(0.1);
        console.Down(((item - current) % count + count) % count);
        console.Enter();
        current = item;
    }

    // The fixture's parts under the names the holiday tests use.
    const TempDir& dir = dir_;
    RecordingConsole& console = ProgramFixture::console();
    config::ProgramState& state = ProgramFixture::state();
    int menu_item_ = 1;
    int form_item_ = 1;
};

// The screen row (1-25) on which `text` first appears, 0 when it does not.
inline int RowOf(const std::string& screen, const std::string& text) {
    std::size_t at = screen.find(text);
    if (at == std::string::npos) return 0;
    return static_cast<int>(at / (ui::kCols + 1)) + 1;
}

}  // namespace orb::testing
