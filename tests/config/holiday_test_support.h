// Shared fixture of the holiday editor tests: a working directory with a small ORBENT.DAT, a
// recording console that keeps every screen the program waited on, and key helpers for the menus,
// lists and fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/records.h"
#include "config/program_state.h"
#include "tests/support/recording_console.h"
#include "tests/support/temp_dir.h"

namespace orb::testing {

inline HolidayRecord Constant(const std::string& name, int month, int day, int shift = 0, int on_off = 0,
                              int lock = 0) {
    HolidayRecord h = HolidayRecord::Blank();
    h.holiday_name = name;
    h.screen_title = "SCREEN.BBS";
    h.screen_type = kConstant;
    h.month = static_cast<std::int16_t>(month);
    h.day = static_cast<std::int16_t>(day);
    h.shift = static_cast<std::int16_t>(shift);
    h.on_off = static_cast<std::int16_t>(on_off);
    h.author_lock = static_cast<std::int16_t>(lock);
    return h;
}

inline HolidayRecord Variable(const std::string& name, int month, int weekday, int week) {
    HolidayRecord h = Constant(name, month, weekday);
    h.screen_type = kVariable;
    h.week = static_cast<std::int16_t>(week);
    return h;
}

inline HolidayRecord Internal(const std::string& name, const std::string& title) {
    HolidayRecord h = HolidayRecord::Blank();
    h.holiday_name = name;
    h.screen_title = title;
    h.screen_type = kInternal;
    return h;
}

// Record 1 of every test database: an undated Default record whose Month is the count.
inline std::vector<HolidayRecord> Database(std::vector<HolidayRecord> holidays) {
    HolidayRecord first = HolidayRecord::Blank();
    first.holiday_name = "Record count";
    holidays.insert(holidays.begin(), first);
    holidays[0].month = static_cast<std::int16_t>(holidays.size());
    return holidays;
}

inline std::vector<std::uint8_t> Encode(const std::vector<HolidayRecord>& records) {
    std::vector<std::uint8_t> bytes;
    for (const HolidayRecord& h : records) {
        auto r = h.Encode();
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

inline HolidayRecord RecordAt(const std::vector<std::uint8_t>& file, int number) {
    std::size_t start = static_cast<std::size_t>(number - 1) * HolidayRecord::kSize;
    return HolidayRecord::Decode(Bytes(file.data() + start, HolidayRecord::kSize));
}

class HolidayEditorTest : public ::testing::Test {
  protected:
    HolidayEditorTest() : state(console, dir.path()) { state.current_year = 2026; }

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

    TempDir dir;
    RecordingConsole console{false, RecordingConsole::HandedTo::kProgram};
    config::ProgramState state;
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
