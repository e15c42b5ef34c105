/*
 * Loads the holiday file into the tables in memory, then loops on a menu whose actions change
 * those tables alone; the save item is the one path that writes the file. Slots in the tables
 * count from 1. A list row is just a position, and its number column leads to the record, so an
 * action that sorts or rebuilds the rows makes an earlier row number stale. The present order of
 * the rows travels by reference through deleting, listing and printing as `sort_method`.
 */
#include "config/holiday_editor.h"

#include <array>
#include <span>
#include <vector>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "config/dated_list.h"
#include "config/file_failure_notice.h"
#include "config/holiday_add.h"
#include "config/holiday_choosers.h"
#include "config/holiday_form.h"
#include "config/holiday_list.h"
#include "config/holiday_print.h"
#include "config/holiday_rows.h"
#include "config/holiday_sort.h"
#include "config/holiday_tables.h"
#include "config/spinner.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

// Stands for build order. It equals neither 0 (alphabetical) nor 1 (by date), so the next sort
// chosen for the list is really carried out.
constexpr int kNoOrder = -1;

// The values are the 1-based places in kItems of HolidayEditor; the separator line takes place 6,
// so saving is 7 and cancelling 8.
enum MenuItem { kAdd = 1, kEdit, kDelete, kList, kPrint, kSeparator, kSave, kCancel };

void LoadDatabase(ProgramState& state) {
    HolidayTables& t = state.holiday;
    std::vector<HolidayRecord> records = LoadHolidays(state.File(kHolidaysFile));
    if (records.empty()) {
        // No record in use: record 1 holds a count of 0 until the first holiday is added.
        t.holidays[1] = HolidayRecord::Blank();
        // Has to follow Blank(), which replaces the whole of record 1, the count included.
        t.SetHolidayCount(0);
    }
    // Element i goes to slot i + 1. No count is set here, because record 1 brings it along.
    for (std::size_t i = 0; i < records.size(); ++i) {
        t.holidays[i + 1] = std::move(records[i]);
        Spinner(state);
    }
}

// Writes records 1 to HolidayCount; false (with the reason shown) when the file could not be
// written, so the changes stay in memory and the user can try again.
bool SaveDatabase(ProgramState& state) {
    const HolidayTables& t = state.holiday;
    std::vector<HolidayRecord> records;
    // Slot 0 is left out: a count of 3 copies slots 1 to 3, and a count of 0 hands over an empty
    // vector.
    if (t.HolidayCount() > 0)
        records.assign(t.holidays.begin() + 1, t.holidays.begin() + 1 + t.HolidayCount());
    try {
        SaveHolidays(records, state.File(kHolidaysFile));
        return true;
    } catch (const Failure& failure) {
        FileFailureNotice(state, " ORBENT.DAT could not be saved:", failure);
        return false;
    }
}

// " Method of Sort ": 1 alphabetically, 2 by date, 3 no order, 0 ESC.
int SortMenu(ProgramState& state) {
    static const std::array<std::string, 3> kItems = {"   Alphabetically    ", "   Holiday Date      ",
                                                      "   No Order (faster) "};
    std::string title = " Method of Sort ";
    return Menu(state, look::kCyanBarMenu, title, 5, 20, kItems, 3);
}

void SortList(ProgramState& state, int method) {
    ui::Console& console = state.console;
    OpenMessageBand(state);
    console.Locate(22, 8);
    console.Print(" Please wait");
    console.Locate(21, 8);
    console.Print(" Sorting" + NumberText(state.holiday.HolidayCount()) + " Elements! ");
    // SortRows is given list_rows alone, so RebuildArray has to follow before the list is shown
    // again.
    SortRows(state.holiday.list_rows, 1, state.holiday.dated_count, method, state.random,
             [&state] { Spinner(state); });
    RebuildArray(state);
}

void EditFlow(ProgramState& state) {
    for (;;) {
        int row = ShowHolidayList(state, " Edit Holiday Information ");
        if (row == 0) return;
        HolidayForm(state, row);
    }
}

void DeleteFlow(ProgramState& state, int& sort_method) {
    // One deletion per visit: the rebuild gives the rows new positions, so a further row must be
    // picked from a fresh list.
    int row = ShowHolidayList(state, "   Delete a Holiday   ");
    if (row > 0) DeleteHoliday(state, row, sort_method);
}

// Sorts only when the method changes: rows already in that order stay as they are.
void ListFlow(ProgramState& state, int& sort_method) {
    int choice = SortMenu(state);
    // Menu places 1 and 2 become methods 0 and 1; ESC and "No Order" leave the rows as they stand.
    if ((choice == 1 || choice == 2) && choice - 1 != sort_method) {
        sort_method = choice - 1;
        SortList(state, sort_method);
    }
    // Enter on a row has no action here and just reopens the list; ESC or an empty list gives 0
    // and ends the loop.
    while (ShowHolidayList(state, "    Holiday  List    ") > 0) {
    }
}

// Printing sorts for methods 1 and 2 every time, so rows added since the last sort find their place.
void PrintFlow(ProgramState& state, int& sort_method) {
    ui::Console& console = state.console;
    // This band must be closed once on each path: PrintHolidayList takes it over for choices 1 to
    // 3, and ESC in the sort menu closes it below.
    ui::OpenWindow(console, 21, 5, 22, 23, 30, 0, 1);
    console.Color(15, 1);
    console.Locate(21, 6);
    console.Print(" ESCape Cancels! ");
    int choice = SortMenu(state);
    if (choice == 1 || choice == 2) {
        sort_method = choice - 1;
        SortList(state, sort_method);
    }
    if (choice >= 1 && choice <= 3) {
        PrintHolidayList(state);  // removes the band
    } else {
        ui::CloseWindow(console);
    }
}

}  // namespace

void DeleteHoliday(ProgramState& state, int row, int& sort_method) {
    HolidayTables& t = state.holiday;
    const int r = TextValue(t.list_rows[row][kRowNumber]);
    const HolidayRecord& h = t.holidays[r];
    // Record 1 carries the record count and is never moved or blanked.
    if (h.screen_type >= kInternal || h.author_lock == 1 || r <= 1) {
        LockedNotice(state);
        return;
    }
    // Filling the gap from the end keeps the records contiguous, as SaveDatabase writes slots 1 to
    // HolidayCount. With 5 records, deleting number 3 copies record 5 into slot 3, blanks slot 5
    // and sets the count to 4. When the last record itself is deleted, it is simply blanked.
    const int last = t.HolidayCount();
    t.holidays[r] = t.holidays[last];
    t.holidays[last] = HolidayRecord::Blank();

    // The last list slot is emptied by hand, since the rebuilt list may be shorter and end before
    // it.
    const int n = t.dated_count;
    t.dated[n] = DatedHoliday{
        0, 0, std::string(width::kHolidayName, ' '), std::string(width::kScreenTitle, ' '), 0, 0};
    t.list_rows[n][kRowName].clear();
    t.list_rows[n][kRowDate].clear();
    t.list_rows[n][kRowNumber].clear();
    t.list_lines[n].clear();

    t.SetHolidayCount(last - 1);
    t.dated_count = 0;
    sort_method = kNoOrder;

    OpenMessageBand(state);
    state.console.Locate(22, 8);
    state.console.Print(" Please wait");
    // Comes after the move and the new count, because the moved record now has another number and
    // the old rows no longer point to it.
    FixArray(state);
}

void HolidayEditor(ProgramState& state) {
    ui::Console& console = state.console;
    int sort_method = kNoOrder;
    // Checked before anything is drawn, so a missing file ends the editor with no window of its
    // own open.
    if (!FileExists(state.File(kHolidaysFile))) throw Failure(failure::kHolidaysMissing);

    console.Color(11, 1);
    OpenMessageBand(state);
    console.Print("\a");
    console.Locate(21, 8);
    console.Print(" Loading ORBENT.DAT! ");
    console.Locate(22, 8);
    console.Print(" Please wait");
    LoadDatabase(state);
    FixArray(state);

    static const std::array<std::string, 8> kItems = {
        " Add New Holiday  ", " Edit Holiday     ", " Delete Holiday   ",
        " List Holidays    ", " Print Holidays   ", std::string(18, static_cast<char>(205)),
        "   EXIT & SAVE    ", "  EXIT & CANCEL   "};
    int last_choice = 1;

    for (;;) {
        std::string title = " Holiday Database ";
        int choice = Menu(state, look::kRedBarWhiteTitleMenu, title, 5, 28, kItems, last_choice);
        last_choice = choice;
        switch (choice) {
            case kAdd:
                AddHoliday(state);
                break;
            case kEdit:
                EditFlow(state);
                break;
            case kDelete:
                DeleteFlow(state, sort_method);
                break;
            case kList:
                ListFlow(state, sort_method);
                break;
            case kPrint:
                PrintFlow(state, sort_method);
                break;
            case kSave:
                if (SaveDatabase(state)) return;
                break;
            // Nothing is written on this path, so the changes of the session do not reach the
            // file.
            case kCancel:
                return;
            default:
                break;  // ESC and the separator show the menu again
        }
    }
}

}  // namespace orb::config
