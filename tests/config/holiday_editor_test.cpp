// The holiday editor's shell: loading, saving and cancelling, deleting, refusals, the sort rules,
// and the list of this year's dates.
#include "config/holiday_editor.h"

#include <set>

#include "common/failure.h"
#include "common/starter_kit.h"
#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "tests/config/holiday_test_support.h"
#include "tests/support/file_size_limit.h"

namespace orb::testing {
namespace {

class HolidayEditorFlowTest : public HolidayEditorTest {
  protected:
    void Run() {
        config::HolidayEditor(state);
        EXPECT_EQ(console.pool().Depth(), 0);
    }
    // Add sequence for an unlocked, on, Constant holiday.
    void AddConstant(const std::string& name, int month, int day) {
        MenuItem(1);
        console.Field(name);
        console.Field("");
        console.Enter();  // Unlocked (the chooser opens on it)
        console.Enter();  // On
        console.Enter();  // Constant
        console.Down(month - 1);
        console.Enter();
        console.Field(std::to_string(day));
        console.Field("");  // lasts the one day offered
        console.Field("");
    }
};

TEST_F(HolidayEditorFlowTest, MissingOrEmptyDatabaseIsFailure254) {
    for (bool empty_file : {false, true}) {
        if (empty_file) WriteText(DataFile(), "");
        try {
            config::HolidayEditor(state);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure::kHolidaysMissing);
        }
        EXPECT_FALSE(std::filesystem::exists(DataFile()));
        EXPECT_EQ(console.pool().Depth(), 0);
    }
}

TEST_F(HolidayEditorFlowTest, DeleteThenSaveMovesTheLastRecordAndKeepsTheFileLength) {
    auto records = Database({Constant("Alpha", 1, 1), Constant("Bravo", 2, 2), Constant("Charlie", 3, 3)});
    std::vector<std::uint8_t> tail(2 * HolidayRecord::kSize, 0x5a);
    WriteDatabase(records, tail);
    const auto old_file = ReadBytes(DataFile());

    MenuItem(3);
    ListRow(1);  // Alpha, record 2
    MenuItem(7);
    Run();

    const auto file = ReadBytes(DataFile());
    ASSERT_EQ(file.size(), old_file.size());
    EXPECT_EQ(RecordAt(file, 1).month, 3);
    EXPECT_EQ(Trim(RecordAt(file, 2).holiday_name), "Charlie");
    EXPECT_EQ(Trim(RecordAt(file, 3).holiday_name), "Bravo");
    // The old last record and the stale tail stay as they were.
    EXPECT_TRUE(std::equal(file.begin() + 3 * HolidayRecord::kSize, file.end(),
                           old_file.begin() + 3 * HolidayRecord::kSize));
}

// On the starter database two holidays are added (records N+1 and N+2) and Mother's Day deleted, so
// record N+2 moves into Mother's Day's record: the Edit and Delete lists still hold every holiday,
// the moved one under its new number, also when the Edit list is run to its end.
TEST_F(HolidayEditorFlowTest, AfterADeletionTheListsHoldEveryHolidayTheMovedOneToo) {
    const std::optional<std::filesystem::path> kit = FindStarterKit();
    ASSERT_TRUE(kit);
    std::filesystem::copy_file(*kit / kHolidaysFile, DataFile());
    MenuItem(8);  // a first visit, to find Mother's Day's row
    Run();
    const int count = state.holiday.HolidayCount();
    int mothers_day = 0;
    int record = 0;
    for (int i = 1; i <= state.holiday.dated_count; ++i)
        if (state.holiday.list_lines[i].find("05/10  Mother's Day") != std::string::npos) {
            mothers_day = i;
            record = config::TextValue(state.holiday.list_rows[i][config::kRowNumber]);
        }
    ASSERT_GT(mothers_day, 0);
    char moved[40];
    std::snprintf(moved, sizeof moved, " %d   09/20  Harvest Home", record);

    menu_item_ = 1;
    AddConstant("Founders Day", 6, 1);   // record count + 1
    AddConstant("Harvest Home", 9, 20);  // record count + 2
    MenuItem(3);
    ListRow(mothers_day);
    MenuItem(2);
    console.Pause(0.1);
    console.Extended(ui::key::kEnd);
    LeaveList();
    MenuItem(3);
    LeaveList();
    MenuItem(7);
    Run();

    const config::HolidayTables& t = state.holiday;
    ASSERT_EQ(t.HolidayCount(), count + 1);
    std::set<int> listed;
    for (int i = 1; i <= t.dated_count; ++i)
        listed.insert(config::TextValue(t.list_rows[i][config::kRowNumber]));
    std::set<int> every;
    for (int r = 1; r <= count + 1; ++r) every.insert(r);
    EXPECT_EQ(listed, every);
    for (const char* title : {"Edit Holiday Information", "Delete a Holiday"}) {
        bool shown = false;
        for (const std::string& screen : console.screens())
            shown = shown || (screen.find(title) != std::string::npos && screen.find(moved) != std::string::npos);
        EXPECT_TRUE(shown) << title;
    }
    const std::vector<HolidayRecord> saved = LoadHolidays(DataFile());
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(Trim(saved[static_cast<std::size_t>(record - 1)].holiday_name), "Harvest Home");
    EXPECT_EQ(Trim(saved[static_cast<std::size_t>(count)].holiday_name), "Founders Day");
}

TEST_F(HolidayEditorFlowTest, AFailedSaveShowsWhyAndTheEditorStaysOpen) {
    WriteDatabase(Database({Constant("Alpha", 1, 1), Constant("Bravo", 2, 2), Constant("Charlie", 3, 3)}));
    const auto old_file = ReadBytes(DataFile());
    FileSizeLimit limit(100);  // the file is 224 bytes

    MenuItem(3);
    ListRow(1);   // Alpha deleted
    MenuItem(7);  // the save fails
    console.AcknowledgeBox();
    MenuItem(8);  // the menu is back: leave without saving
    Run();

    EXPECT_EQ(console.ScreensShowing(" ORBENT.DAT could not be saved:"), 1);
    EXPECT_EQ(console.ScreensShowing(" File too large"), 1);
    EXPECT_EQ(ReadBytes(DataFile()), old_file);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST_F(HolidayEditorFlowTest, DeletingTheLastStoredRecordJustRemovesIt) {
    WriteDatabase(Database({Constant("Alpha", 1, 1), Constant("Bravo", 2, 2), Constant("Charlie", 3, 3)}));
    const auto old_file = ReadBytes(DataFile());
    MenuItem(3);
    ListRow(3);  // Charlie, record 4
    MenuItem(7);
    Run();
    const auto file = ReadBytes(DataFile());
    ASSERT_EQ(file.size(), old_file.size());
    EXPECT_EQ(RecordAt(file, 1).month, 3);
    EXPECT_EQ(Trim(RecordAt(file, 2).holiday_name), "Alpha");
    EXPECT_EQ(Trim(RecordAt(file, 3).holiday_name), "Bravo");
    EXPECT_EQ(Trim(RecordAt(file, 4).holiday_name), "Charlie");
}

TEST_F(HolidayEditorFlowTest, ExitAndCancelAfterChangesLeavesTheFileUntouched) {
    WriteDatabase(Database({Constant("Alpha", 1, 1), Constant("Bravo", 2, 2)}));
    const auto old_file = ReadBytes(DataFile());
    AddConstant("Added", 5, 5);
    MenuItem(2);
    OpenForm(1);
    FormItem(4);  // on/off
    FormItem(11);
    LeaveList();
    MenuItem(3);
    ListRow(2);
    MenuItem(8);
    Run();
    EXPECT_EQ(ReadBytes(DataFile()), old_file);
    // The loading band rang the bell, and so did the list building and rebuilding (twice each run).
    EXPECT_GE(console.bells(), 4);
}

TEST_F(HolidayEditorFlowTest, InternalAndLockedHolidaysCannotBeDeleted) {
    WriteDatabase(
        Database({Constant("Locked Day", 5, 5, 0, 0, 1), Internal("April Wednesday", "QZ3225.BBS")}));
    const auto old_file = ReadBytes(DataFile());
    MenuItem(3);
    ListRow(1);
    console.AcknowledgeBox();
    MenuItem(3);
    ListRow(2);
    console.AcknowledgeBox();
    MenuItem(7);
    Run();
    EXPECT_EQ(console.ScreensShowing(" This holiday is Internal or Locked   "), 2);
    EXPECT_EQ(ReadBytes(DataFile()), old_file);
}

TEST_F(HolidayEditorFlowTest, SeparatorAndEscapeShowTheMenuAgain) {
    WriteDatabase(Database({Constant("Alpha", 1, 1)}));
    MenuItem(6);
    console.Pause(0.1);
    console.Esc();
    // After ESC no item is highlighted: Down goes to item 1, then on to EXIT & CANCEL.
    console.Pause(0.1);
    console.Down(8);
    console.Enter();
    Run();
    EXPECT_GE(console.ScreensShowing(" Holiday Database "), 2);
}

// The rows of the last list window showing `title`, as the names appear from top to bottom.
std::vector<std::string> ListedNames(const RecordingConsole& console, const std::string& title,
                                     const std::vector<std::string>& names, int occurrence) {
    const std::vector<std::string> all = console.screens();
    std::vector<const std::string*> screens;
    for (const std::string& s : all)
        if (s.find(title) != std::string::npos) screens.push_back(&s);
    if (occurrence >= static_cast<int>(screens.size())) return {};
    const std::string& screen = *screens[occurrence];
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& name : names)
        if (int row = RowOf(screen, "  " + name + " "); row > 0) rows.push_back({row, name});
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
}

TEST_F(HolidayEditorFlowTest, ListingSortsOnlyWhenTheMethodChanges) {
    WriteDatabase(Database({Constant("Charlie", 1, 1), Constant("Alpha", 3, 3), Constant("Bravo", 2, 2)}));
    const std::vector<std::string> names = {"Aaron", "Alpha", "Bravo", "Charlie"};
    const std::string title = "Holiday  List";

    MenuItem(4);
    SortItem(3);  // no order: build order
    LeaveList();
    MenuItem(4);
    SortItem(1);  // alphabetically
    LeaveList();
    AddConstant("Aaron", 4, 4);
    MenuItem(4);
    SortItem(1);  // the same method: the new row stays last
    LeaveList();
    MenuItem(4);
    SortItem(2);  // by date
    LeaveList();
    MenuItem(3);  // a deletion puts the rows back into build order...
    ListRow(1);   // Charlie, first by date
    MenuItem(4);
    SortItem(2);  // ...so the same method sorts again
    LeaveList();
    MenuItem(8);
    Run();

    EXPECT_EQ(ListedNames(console, title, names, 0), (std::vector<std::string>{"Charlie", "Alpha", "Bravo"}));
    EXPECT_EQ(ListedNames(console, title, names, 1), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(ListedNames(console, title, names, 2),
              (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Aaron"}));
    EXPECT_EQ(ListedNames(console, title, names, 3),
              (std::vector<std::string>{"Charlie", "Bravo", "Alpha", "Aaron"}));
    // Charlie was deleted; Aaron (the last record) took its slot, so build order is Aaron, Alpha,
    // Bravo, and by date Bravo 02/02, Alpha 03/03, Aaron 04/04.
    EXPECT_EQ(ListedNames(console, title, names, 4), (std::vector<std::string>{"Bravo", "Alpha", "Aaron"}));
}

TEST_F(HolidayEditorFlowTest, AFullDatabaseRefusesToAdd) {
    std::vector<HolidayRecord> records(kMaxHolidays - 1, HolidayRecord::Blank());  // undated Default records
    WriteDatabase(Database(records));
    MenuItem(1);
    console.AcknowledgeBox();
    MenuItem(8);
    Run();
    EXPECT_EQ(console.ScreensShowing(" The holiday database is full!       "), 1);
    EXPECT_EQ(state.holiday.HolidayCount(), kMaxHolidays);
}

TEST_F(HolidayEditorFlowTest, MoreThan400DatesOpenAndList) {
    // 398 fixed days and every Friday the 13th (three in 2026) behind the count record: 401 dates.
    std::vector<HolidayRecord> records;
    for (int i = 0; i < 398; ++i) records.push_back(Constant("Day " + std::to_string(i), i % 12 + 1, i % 28 + 1));
    records.push_back(Internal("Friday the 13th", "QZ3074.BBS"));
    WriteDatabase(Database(records));
    MenuItem(4);
    SortItem(3);
    LeaveList();
    MenuItem(8);
    Run();
    ASSERT_EQ(state.holiday.dated_count, 401);
    EXPECT_NE(state.holiday.list_lines[401].find("11/13"), std::string::npos);
    EXPECT_EQ(console.ScreensShowing("Holiday  List"), 1);
}

TEST_F(HolidayEditorFlowTest, ListShowsTheMovableTableDatesOfItsYear) {
    auto records = Database({Internal("Mardi Gras", "MARDI.BBS"), Constant("New Year", 1, 1),
                             Internal("Ash Wednesday", "ASH.BBS")});
    for (int year : {1995, 2001, 2100}) {
        WriteDatabase(records);
        state.current_year = year;
        menu_item_ = 1;
        MenuItem(4);
        SortItem(3);
        LeaveList();
        MenuItem(8);
        Run();
        std::string screen = console.LastScreenShowing("Holiday  List");
        EXPECT_NE(screen.find(" 3    01/01  New Year"), std::string::npos) << year;
        // The table's 1995, 2001 worked out, nothing past 2099.
        const char* mardi_gras = year == 1995 ? " 2    02/28  Mardi Gras" : " 2    02/27  Mardi Gras";
        const char* ash_wednesday = year == 1995 ? " 4    03/01  Ash Wednesday" : " 4    02/28  Ash Wednesday";
        bool paired = year != 2100;
        EXPECT_EQ(screen.find(mardi_gras) != std::string::npos, paired) << year;
        EXPECT_EQ(screen.find(ash_wednesday) != std::string::npos, paired) << year;
        EXPECT_EQ(screen.find("Mardi Gras") != std::string::npos, paired) << year;
    }
}

}  // namespace
}  // namespace orb::testing
