// Adding a holiday and changing one through its form: the prompts, the choosers, the refusals
// by type and lock, and the list row kept up to date.
#include "config/holiday_form.h"

#include "config/holiday_editor.h"
#include "tests/config/holiday_test_support.h"

namespace orb::testing {
namespace {

class HolidayFormTest : public HolidayEditorTest {
  protected:
    void Run() {
        config::HolidayEditor(state);
        EXPECT_EQ(console.pool().Depth(), 0);
    }
    const HolidayRecord& Record(int r) const { return state.holiday.holidays[r]; }
    const std::string& Line(int row) const { return state.holiday.list_lines[row]; }
};

TEST_F(HolidayFormTest, AddedHolidaysAreSavedAfterTheOthers) {
    WriteDatabase(Database({Constant("Alpha", 1, 1)}));
    // A Constant holiday, locked, on, 15 March with a shift of -2.
    MenuItem(1);
    console.Field("Founders Day");
    console.Field("founder.bbs");
    console.Up();
    console.Enter();  // Locked
    console.Enter();  // On
    console.Enter();  // Constant
    console.Down(2);
    console.Enter();  // March
    console.Field("15");
    console.Field("");  // lasts the one day offered
    console.Field("-2");
    // A Variable holiday, off: the second Tuesday of January.
    MenuItem(1);
    console.Field("Second Tuesday");
    console.Field("");
    console.Enter();  // Unlocked
    console.Down();
    console.Enter();  // Off
    console.Down();
    console.Enter();  // Variable
    console.Enter();  // January
    console.Down(4);
    console.Enter();  // Tuesday
    console.Down();
    console.Enter();  // 2nd week
    console.Field("");
    MenuItem(7);
    Run();

    auto file = ReadBytes(DataFile());
    ASSERT_EQ(file.size(), 4 * HolidayRecord::kSize);
    EXPECT_EQ(RecordAt(file, 1).month, 4);
    HolidayRecord founders = Constant("Founders Day", 3, 15, -2, 0, 1);
    founders.screen_title = "FOUNDER.BBS";
    EXPECT_EQ(RecordAt(file, 3), HolidayRecord::Decode(founders.Encode()));
    HolidayRecord tuesday = Variable("Second Tuesday", 1, 5, 2);
    tuesday.screen_title = "";
    tuesday.on_off = 2;
    EXPECT_EQ(RecordAt(file, 4), HolidayRecord::Decode(tuesday.Encode()));
    // Both are the last rows of the list, with their dates for the year.
    EXPECT_EQ(Line(2), PadRight(std::string(1, '\xFB') + " 3    03/13  Founders Day", 45));
    EXPECT_EQ(Line(3), PadRight("  4    01/13  Second Tuesday", 45));
}

TEST_F(HolidayFormTest, AConstantHolidayIsAskedHowManyDaysItLastsAfterItsDay) {
    WriteDatabase(Database({Constant("Alpha", 1, 1)}));
    MenuItem(1);
    console.Field("Advent");
    console.Field("advent.bbs");
    console.Enter();  // Unlocked
    console.Enter();  // On
    console.Enter();  // Constant
    console.Down(11);
    console.Enter();  // December
    console.Field("1");
    // The prompt offers 1 each time and asks again until the days are 1 to 365.
    console.Field("0", 1);
    console.Field("366", 1);
    console.Field("", 1);
    console.Field("24", 1);
    console.Field("");
    MenuItem(7);
    Run();
    EXPECT_EQ(console.ScreensShowing(" Enter Days It Lasts (1-365) "), 4);
    const auto file = ReadBytes(DataFile());
    ASSERT_EQ(file.size(), 3 * HolidayRecord::kSize);
    HolidayRecord advent = Season("Advent", 12, 1, 24);
    advent.screen_title = "ADVENT.BBS";
    EXPECT_EQ(RecordAt(file, 3), HolidayRecord::Decode(advent.Encode()));
    // Listed once, on its first day.
    EXPECT_EQ(state.holiday.dated_count, 2);
    EXPECT_EQ(Line(2), PadRight(std::string(1, '\xFB') + " 3    12/01  Advent", 45));
}

TEST_F(HolidayFormTest, TheDaysRowSaysAndChangesHowLongAConstantHolidayLasts) {
    WriteDatabase(
        Database({Season("Advent", 12, 1, 24), Season("Carnival", 2, 10, 5), Variable("Thanks", 11, 7, 4)}));
    MenuItem(2);
    OpenForm(1);
    FormItem(8);
    console.Field("0");  // behind the 24 offered: 240
    FormItem(8);
    console.Field("", 3);  // nothing: asked again
    console.Field("31", 3);
    FormItem(11);
    OpenForm(2);
    FormItem(5);  // a season becomes a Variable holiday of the first week
    FormItem(11);
    OpenForm(3);
    FormItem(5);  // a Variable holiday becomes a Constant one of one day
    console.Pause(0.1);
    FormItem(11);
    LeaveList();
    MenuItem(7);
    Run();
    EXPECT_GE(console.ScreensShowing(" Days: 24 "), 1);
    EXPECT_GE(console.ScreensShowing(" Days: 240 "), 1);
    EXPECT_GE(console.ScreensShowing(" Days: 31 "), 1);
    EXPECT_GE(console.ScreensShowing(" Days: 1 "), 1);
    EXPECT_EQ(console.ScreensShowing(" Enter Days It Lasts (1-365) "), 3);
    const auto file = ReadBytes(DataFile());
    EXPECT_EQ(RecordAt(file, 2).week, 31);
    EXPECT_EQ(RecordAt(file, 3).screen_type, kVariable);
    EXPECT_EQ(RecordAt(file, 3).day, 7);
    EXPECT_EQ(RecordAt(file, 3).week, 1);
    EXPECT_EQ(RecordAt(file, 4).screen_type, kConstant);
    EXPECT_EQ(RecordAt(file, 4).week, 0);
    EXPECT_EQ(Line(1), PadRight(std::string(1, '\xFB') + " 2    12/01  Advent", 45));
    EXPECT_EQ(state.holiday.dated[1].days, 31);
}

TEST_F(HolidayFormTest, BackingOutOfTheAddSequenceAddsNothing) {
    WriteDatabase(Database({Constant("Alpha", 1, 1)}));
    MenuItem(1);
    console.Field("");  // an empty name
    MenuItem(1);
    console.Field("Half Done");
    console.Field("");
    console.Pause(0.1);
    console.Esc();  // in the Author Lock chooser
    MenuItem(7);
    Run();
    EXPECT_EQ(state.holiday.HolidayCount(), 2);
    EXPECT_EQ(state.holiday.dated_count, 1);
    EXPECT_EQ(RecordAt(ReadBytes(DataFile()), 1).month, 2);
}

TEST_F(HolidayFormTest, AnEmptyDatabaseGetsItsCountRecordWithTheFirstHoliday) {
    HolidayRecord empty = HolidayRecord::Blank();  // record 1 with a count of 0
    WriteDatabase({empty});
    MenuItem(1);
    console.Field("First");
    console.Field("");
    console.Enter();
    console.Enter();
    console.Enter();
    console.Down(6);
    console.Enter();  // July
    console.Field("4");
    console.Field("");  // one day
    console.Field("");
    MenuItem(7);
    Run();
    auto file = ReadBytes(DataFile());
    ASSERT_EQ(file.size(), 2 * HolidayRecord::kSize);
    EXPECT_EQ(RecordAt(file, 1).month, 2);
    EXPECT_EQ(RecordAt(file, 1).screen_type, kDefault);
    EXPECT_EQ(Trim(RecordAt(file, 2).holiday_name), "First");
    EXPECT_EQ(RecordAt(file, 2).month, 7);
}

TEST_F(HolidayFormTest, DayPromptAsksAgainUntilTheDayFitsTheMonth) {
    WriteDatabase(Database({Constant("Christmas Eve", 12, 25, -1)}));
    MenuItem(2);
    OpenForm(1);
    FormItem(7);
    console.Field("0", 2);  // the prompt offers the stored day, 25
    console.Field("32", 2);
    console.Field("", 2);
    console.Field("26", 2);
    FormItem(11);
    LeaveList();
    MenuItem(8);
    Run();
    EXPECT_EQ(console.ScreensShowing(" Enter Day (Cannot Exceed 31) "), 4);
    EXPECT_EQ(Record(2).day, 26);
    EXPECT_EQ(state.holiday.list_rows[1][config::kRowDate], "12/25");
}

TEST_F(HolidayFormTest, AMinusTypedBehindTheOfferedZeroShiftMakesItNegative) {
    WriteDatabase(Database({Constant("Christmas Eve", 12, 25)}));
    MenuItem(2);
    OpenForm(1);
    FormItem(9);
    console.Field("-1");  // the prompt offers "0" with the cursor behind it
    FormItem(11);
    LeaveList();
    MenuItem(8);
    Run();
    EXPECT_EQ(Record(2).shift, -1);
    EXPECT_EQ(state.holiday.list_rows[1][config::kRowDate], "12/24");
}

TEST_F(HolidayFormTest, LockAndTypeDecideWhatMayChange) {
    WriteDatabase(
        Database({Constant("Locked Day", 5, 23, 0, 0, 1), Internal("April Wednesday", "QZ3225.BBS")}));
    MenuItem(2);
    OpenForm(1);
    FormItem(1);  // the name of a locked holiday: refused
    console.AcknowledgeBox();
    FormItem(3);  // Author Lock toggles even when locked
    FormItem(5);  // now unlocked: Constant on the 23rd becomes Variable, Thursday of week 1
    FormItem(11);
    OpenForm(2);
    FormItem(3);  // Internal: nothing, no notice
    FormItem(4);  // but the On/Off Switch toggles
    FormItem(6);  // the month of an Internal holiday: refused
    console.AcknowledgeBox();
    FormItem(11);
    LeaveList();
    MenuItem(8);
    Run();

    EXPECT_EQ(console.ScreensShowing(" by author and it CANNOT be modified! "), 2);
    EXPECT_EQ(Record(2).author_lock, 0);
    EXPECT_EQ(Record(2).screen_type, kVariable);
    EXPECT_EQ(Record(2).day, 7);
    EXPECT_EQ(Record(2).week, 1);
    EXPECT_EQ(Line(1),
              PadRight(std::string(1, '\xFB') + " 2    05/07  Locked Day", 45));  // 7 May 2026 is a Thursday
    EXPECT_EQ(Record(3).author_lock, 0);
    EXPECT_EQ(Record(3).on_off, 1);
    EXPECT_EQ(Line(2), PadRight("  3    04/22  April Wednesday", 45));
}

TEST_F(HolidayFormTest, TheCountRecordAndTheDaysOfALockedHolidayAreRefused) {
    std::vector<HolidayRecord> db = Database({Season("Locked Season", 3, 3, 5)});
    db[0].screen_type = kConstant;  // record 1 gets a date and a row, but its Month is the count
    db[0].day = 1;
    db[0].week = 9;  // and it never lasts, whatever its Week
    db[1].author_lock = 1;
    WriteDatabase(db);
    MenuItem(2);
    OpenForm(1);
    FormItem(6);
    console.AcknowledgeBox();
    FormItem(8);
    console.AcknowledgeBox();
    FormItem(11);
    OpenForm(2);
    FormItem(8);
    console.AcknowledgeBox();
    FormItem(11);
    LeaveList();
    MenuItem(8);
    Run();
    EXPECT_EQ(console.ScreensShowing(" by author and it CANNOT be modified! "), 3);
    EXPECT_GE(console.ScreensShowing(" Days: 1 "), 1);
    EXPECT_GE(console.ScreensShowing(" Days: 5 "), 1);
    EXPECT_EQ(console.ScreensShowing("Enter Days It Lasts"), 0);
    EXPECT_EQ(Record(1).month, 2);
    EXPECT_EQ(Record(1).week, 9);
    EXPECT_EQ(Record(2).week, 5);
}

TEST_F(HolidayFormTest, OnOffOfAHolidayAddedAsOffTakesTwoToggles) {
    HolidayRecord off = Constant("Sleepy Day", 6, 6, 0, 2);
    WriteDatabase(Database({off}));
    MenuItem(2);
    OpenForm(1);
    FormItem(4);
    console.Pause(0.1);  // the form is seen with the first toggle done
    FormItem(4);
    FormItem(11);
    LeaveList();
    MenuItem(8);
    Run();
    EXPECT_GE(console.ScreensShowing(" On/Off Switch: OFF "), 2);
    EXPECT_EQ(Record(2).on_off, 0);
    EXPECT_EQ(Line(1).substr(0, 1), "\xFB");
}

TEST_F(HolidayFormTest, RenameShowsAfterOkButNotAfterEscapeInAChooser) {
    WriteDatabase(Database({Constant("Old Name", 8, 8), Constant("Other", 9, 9)}));
    MenuItem(2);
    OpenForm(1);
    FormItem(1);
    console.Field("New Name", 8);
    FormItem(11);
    OpenForm(2);
    FormItem(1);
    console.Field("Renamed", 5);
    FormItem(6);
    console.Pause(0.1);
    console.Esc();  // the month chooser: the form closes, the row keeps its old text
    LeaveList();
    MenuItem(8);
    Run();
    EXPECT_EQ(Line(1), PadRight(std::string(1, '\xFB') + " 2    08/08  New Name", 45));
    EXPECT_EQ(Line(2), PadRight(std::string(1, '\xFB') + " 3    09/09  Other", 45));
    EXPECT_EQ(Trim(Record(3).holiday_name), "Renamed");
}

TEST_F(HolidayFormTest, FormItemsShowTheRecordAndRepairAVariableWeek) {
    auto& t = state.holiday;
    t.holidays[1] = HolidayRecord::Blank();
    t.SetHolidayCount(2);
    t.holidays[2] = Variable(std::string(30, 'N'), 11, 2, 0);  // Week 0
    t.holidays[2].shift = -3;
    t.holidays[2].screen_title = "THANKS.BBS  ";
    t.dated_count = 1;
    t.dated[1] = DatedHoliday{11, 5, t.holidays[2].holiday_name, t.holidays[2].screen_title, 0, 2};
    t.list_rows[1] = {"", t.holidays[2].holiday_name, "11/05", " 2  "};
    t.current_entry = 1;
    config::FillFormItems(state, 1);
    std::vector<std::string> items(t.form_items.begin() + 1, t.form_items.end());
    std::vector<std::string> expected = {" Holiday Name: " + std::string(30, 'N') + " ",
                                         " Screen Title: THANKS.BBS  ",
                                         " Author Lock: NO  ",
                                         " On/Off Switch: ON ",
                                         " Screen Type: Variable ",
                                         " Month: November ",
                                         " Day: Saturday ",
                                         " Week: 1st ",
                                         " Shift: -3",
                                         std::string(46, '\xC4'),
                                         std::string(23, ' ') + "OK"};
    for (auto& e : expected) e = PadRight(e, 46);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(t.holidays[2].week, 1);

    t.holidays[2].screen_type = kConstant;
    t.holidays[2].shift = 4;
    config::FillFormItems(state, 1);
    EXPECT_EQ(t.form_items[7], PadRight(" Day:  2", 46));
    EXPECT_EQ(t.form_items[8], PadRight(" Days: 1 ", 46));  // Week 1 is one day, and stays as stored
    EXPECT_EQ(t.form_items[9], PadRight(" Shift:  4", 46));
    EXPECT_EQ(t.holidays[2].week, 1);
    t.holidays[2].week = 365;
    config::FillFormItems(state, 1);
    EXPECT_EQ(t.form_items[8], PadRight(" Days: 365 ", 46));
    t.holidays[2].screen_type = kInternal;
    config::FillFormItems(state, 1);
    EXPECT_EQ(t.form_items[8], PadRight(" Week: n/a ", 46));
}

}  // namespace
}  // namespace orb::testing
