#include "config/target_editor.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "common/data_files.h"
#include "common/run_lock.h"
#include "common/utilities.h"
#include "config/swap_screen_editor.h"
#include "tests/config/config_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_bytes.h"

namespace orb::config {
namespace {

constexpr int kCol = 27;  // list, form and tag list all open at column 26

// In the list, items 1 to 10 are targets, 11 a separator, 12 OK and 13 CANCEL. In the form, 6
// opens the swap screens, 7 is a separator and 8 is Done. The key counts in the helpers and tests
// follow from these positions.
class TargetEditorTest : public ConfigTest {
  protected:
    // The list is 23 columns wide and the form 30, so each reader takes exactly one full item,
    // padding included.
    std::string ListItem(int item) { return Text(7 + item, kCol, 23); }
    std::string FormItem(int item) { return Text(7 + item, kCol, 30); }
    std::string Title() { return Text(6, kCol, 30); }

    void SaveTargetsFile(const Targets& targets) { orb::SaveTargets(targets, File(kTargetsFile)); }
    Targets StoredTargets() { return LoadTargets(File(kTargetsFile)); }

    // The exact bytes of a new file: one blank record for every target.
    static std::vector<std::uint8_t> BlankFile() {
        return testing::Encode(std::vector<TargetRecord>(kTargetCount, TargetRecord::Blank()));
    }

    // From the list with target 1 highlighted: into the target's form.
    void OpenForm(int target) {
        Down(target - 1);
        Enter();
    }
    // From the form with item 1 highlighted: back to the list, then OK and confirm.
    void DoneAndSave(int target, int form_item = 1) {
        // `form_item` is the item highlighted when this is called. After Done the list stands on
        // `target` again, so target 1 needs 11 Downs to reach OK at 12. The last Enter answers the
        // confirmation box.
        Down(8 - form_item);
        Enter();
        Down(12 - target);
        Enter();
        Enter();
    }
    // In the tag list at entry 1: marks `marks` (ascending) with Enter and confirms with <OK>.
    void Mark(const std::vector<int>& marks) {
        int current = 1;
        for (int m : marks) {
            Down(m - current);
            Enter();
            // Marking with Enter also moves down one entry. For {2, 4}: one Down and Enter mark 2
            // and leave the highlight on 3, then one Down and Enter mark 4. Marks out of order
            // would need moves up, which are never queued here.
            current = m + 1;
        }
        Tab();
        Enter();
    }
};

// Only the first target gets screens, each padded to its stored 12 characters; everything else
// stays blank.
Targets WithScreens(const std::vector<std::string>& screens) {
    Targets targets;
    targets.fill(TargetRecord::Blank());
    for (std::size_t s = 0; s < screens.size(); ++s) targets[0].swap_screens[s] = PadRight(screens[s], 12);
    return targets;
}

TEST_F(TargetEditorTest, AMissingOrEmptySwapFileIsCreatedAtOnceEvenWhenTheUserCancels) {
    for (bool empty_file : {false, true}) {
        SCOPED_TRACE(empty_file);
        Restart();
        std::filesystem::remove(File(kTargetsFile));
        if (empty_file) Write(kTargetsFile, {});
        // The list wraps at its top, so one Up is enough. The two Enters that follow press CANCEL
        // and confirm it, which shows that the file is written on entry and not by a save.
        Up();  // from target 1 to CANCEL
        Enter();
        Enter();
        ASSERT_TRUE(Finishes(TargetEditor));
        EXPECT_EQ(Bytes(kTargetsFile), BlankFile());
    }
}

TEST_F(TargetEditorTest, TheListAndTheFormShowTheirTitlesAndItems) {
    Targets targets = WithScreens({});
    targets[2].target_name = PadRight("logon", 8);
    // Any odd value is a useful probe here: 5 is neither 0 nor 1, and the form must show it as On.
    targets[2].on_off = 5;
    targets[2].sequence_type = 1;
    targets[2].last_copied = 7;
    SaveTargetsFile(targets);

    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_NE(Text(6, kCol, 23).find(" Edit Target File Data "), std::string::npos);
    EXPECT_EQ(ListItem(3), PadRight(" Target File #3", 23));
    EXPECT_EQ(ListItem(10), PadRight(" Target File #10", 23));
    EXPECT_EQ(ListItem(11), std::string(23, static_cast<char>(196)));
    EXPECT_EQ(ListItem(12), std::string(10, ' ') + "OK" + std::string(11, ' '));
    EXPECT_EQ(ListItem(13), std::string(8, ' ') + "CANCEL" + std::string(9, ' '));

    Restart();
    OpenForm(3);
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_NE(Title().find(" Target File # 3 "), std::string::npos);
    EXPECT_EQ(FormItem(1), PadRight(" Target File Name: logon", 30));
    EXPECT_EQ(FormItem(2), PadRight(" On/Off Switch:  On ", 30));
    EXPECT_EQ(FormItem(3), PadRight(" Flagged for Holiday:  Off ", 30));
    EXPECT_EQ(FormItem(4), PadRight(" Sequence Type:  Sequential", 30));
    EXPECT_EQ(FormItem(5), PadRight(" Last Copied:  7", 30));
    EXPECT_EQ(FormItem(6), PadRight(std::string(" Swap Screens:  ") + static_cast<char>(31) + " ", 30));
    EXPECT_EQ(FormItem(7), std::string(30, static_cast<char>(196)));
    EXPECT_EQ(FormItem(8), std::string(12, ' ') + "Done" + std::string(14, ' '));
}

TEST_F(TargetEditorTest, TogglesAndTheNameAreSavedAndTheNameKeepsItsCase) {
    Targets targets = WithScreens({"XMAS.BBS"});
    targets[0].target_name = PadRight("logon", 8);
    targets[0].on_off = 5;
    // A negative count and a stray byte in the unused area are there to prove that a save carries
    // over fields the form cannot change.
    targets[0].last_copied = -3;
    targets[0].unused[4] = 0xAB;
    SaveTargetsFile(targets);

    OpenForm(1);
    Enter();
    Retype("news");
    Down();
    Enter();  // the switch: 5 becomes 0
    Down();
    Enter();  // flagged: 0 becomes 1
    Down();
    Enter();  // sequence: 0 becomes 1
    Down();
    Enter();  // Last Copied: nothing
    // The highlight is on item 5 by now, so three Downs reach Done.
    DoneAndSave(1, 5);
    ASSERT_TRUE(Finishes(TargetEditor));

    // Starts from the stored record and changes just the four edited fields, so the comparison
    // also covers all the others.
    TargetRecord expected = targets[0];
    expected.target_name = PadRight("news", 8);
    expected.on_off = 0;
    expected.flagged = 1;
    expected.sequence_type = 1;
    EXPECT_EQ(StoredTargets()[0], expected);
    EXPECT_EQ(StoredTargets()[1], targets[1]);

    Restart();
    OpenForm(1);
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_EQ(FormItem(1), PadRight(" Target File Name: news", 30));

    Restart();
    OpenForm(1);
    Enter();  // the name edit, offered as stored
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_EQ(Text(10, 25, 8), "news    ");
    EXPECT_EQ(Text(9, 24, 32), " Enter TargetFile Title (max 8) ");
}

// Names and screens in their own letter case go through every edit unchanged, whichever key
// ends the edit.
TEST_F(TargetEditorTest, EveryEditLeftAsItWasKeepsTheFileByteForByte) {
    // Mixed letter case would expose an edit that changes case on its way in or out.
    Targets targets = WithScreens({"xmas.bbs", "Santa.Ans"});
    targets[0].target_name = PadRight("logon", 8);
    targets[1].target_name = PadRight("Welcome", 8);
    targets[1].swap_screens[0] = PadRight("new.bbs", 12);
    SaveTargetsFile(targets);
    const auto before = Bytes(kTargetsFile);
    for (const char* key : {"\r", "\x1b"}) {
        SCOPED_TRACE(key[0] == '\r' ? "Enter" : "Esc");
        Restart();
        for (int n = 1; n <= 2; ++n) {
            // OpenForm counts from target 1, which works for these two: no Down for the first,
            // then one Down from target 1 to target 2. A third target would be overshot.
            OpenForm(n);  // the list stands on the target before
            Enter();  // the name
            console().Key(key);
            Down(5);
            Enter();
            console().Key(" ");  // every entry marked, then <OK>
            Tab();
            Enter();
            // Every entry was marked, so an edit window opens for each, empty ones included, and
            // each needs its own key.
            for (int s = 1; s <= TargetRecord::kScreens; ++s) console().Key(key);
            Escape();
            // The form still stands on item 6 after the tag list closes, so two Downs reach Done
            // at 8.
            Down(2);
            Enter();  // Done
        }
        // The list is on target 2 after the loop; ten Downs lead to OK at 12.
        Down(10);
        Enter();
        Enter();
        ASSERT_TRUE(Finishes(TargetEditor));
        EXPECT_EQ(Bytes(kTargetsFile), before);
    }
}

TEST_F(TargetEditorTest, EscapeNeverLeavesTheListOrTheForm) {
    SaveTargetsFile(WithScreens({"A.BBS"}));
    const auto before = Bytes(kTargetsFile);
    Escape();
    Down();  // no highlight after the cancel; Down brings item 1
    Enter();
    Escape();
    // Escape took the form's highlight away, so the first Down only brings item 1 and five Downs
    // end on item 5, not 6. Two more reach the separator at 7, where Enter must do nothing.
    Down(5);
    Enter();  // Last Copied
    Down(2);
    Enter();  // the separator
    Escape();
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_NE(Title().find(" Target File # 1 "), std::string::npos);
    EXPECT_EQ(state().console.pool().Depth(), 1);  // the form; the list closed when it returned
    EXPECT_EQ(Bytes(kTargetsFile), before);
}

TEST_F(TargetEditorTest, ASaveThatFailsShowsWhyAndTheChangesStayInTheList) {
    SaveTargetsFile(WithScreens({"A.BBS"}));
    const auto before = Bytes(kTargetsFile);
    // Has to come after the setup file is written, since that write would hit the limit as well.
    // It stays in force to the end of the test, so both visits fail to save.
    orb::testing::FileSizeLimit limit(100);  // SWAP.DAT is 2680 bytes: it can be read but not written
    auto toggle_and_save = [&] {
        OpenForm(1);
        Down();
        Enter();  // the On/Off Switch: off becomes on
        DoneAndSave(1, 2);
    };
    toggle_and_save();
    EXPECT_FALSE(Finishes(TargetEditor));  // waiting in the notice
    EXPECT_EQ(Text(9, 21, 30), PadRight(" SWAP.DAT could not be saved:", 30));
    EXPECT_EQ(Text(10, 21, 16), " File too large ");

    Restart();
    toggle_and_save();
    console().Pause(0.5);
    Enter();  // the notice acknowledged: back in the list, on OK
    // From OK at 12, eleven Ups lead back to target 1.
    Up(11);
    Enter();  // target 1's form again
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_EQ(FormItem(2), PadRight(" On/Off Switch:  On", 30));
    // The form still shows the switch on while the file has its old bytes: a failed save neither
    // loses the edit nor damages what was stored.
    EXPECT_EQ(Bytes(kTargetsFile), before);
}

// A nightly run holds the run lock while the editor is open and moves the rotations on; the save
// waits for it, then keeps the Last Copied words the run left (the editor cannot change them).
TEST_F(TargetEditorTest, ASaveWaitsForTheNightlyRunAndKeepsTheLastCopiedWordsItLeft) {
    Targets targets = WithScreens({"A.BBS", "B.BBS", "C.BBS"});
    targets[0].target_name = PadRight("LOGON", 8);
    targets[1] = targets[0];
    targets[1].target_name = PadRight("MENU", 8);
    SaveTargetsFile(targets);
    Targets two_nights_on = targets;
    two_nights_on[0].last_copied = 2;
    two_nights_on[1].last_copied = 2;

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        std::optional<RunLock> lock = RunLock::Take(dir_.path(), std::chrono::milliseconds(0));
        const char held = lock ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(2);
        ::usleep(300'000);
        orb::SaveTargets(two_nights_on, File(kTargetsFile));
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 'y');

    state().run_lock_wait = std::chrono::seconds(10);
    OpenForm(1);
    Enter();
    Retype("news");
    DoneAndSave(1);
    const bool finished = Finishes(TargetEditor);
    int status = 0;
    ::waitpid(run, &status, 0);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TargetRecord renamed = two_nights_on[0];
    renamed.target_name = PadRight("news", 8);
    EXPECT_EQ(StoredTargets()[0], renamed);
    EXPECT_EQ(StoredTargets()[1], two_nights_on[1]);
}

// A run that goes on longer than the save waits: the box offers to try again; RETRY waits again,
// CANCEL goes back to the list with every change kept for a later save.
TEST_F(TargetEditorTest, WhileARunHoldsTheLockTheSaveOffersToTryAgainAndLosesNothing) {
    SaveTargetsFile(WithScreens({"A.BBS"}));
    const auto before = Bytes(kTargetsFile);
    std::optional<RunLock> run = RunLock::Take(dir_.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(run);
    auto toggle_and_save = [&] {
        state().run_lock_wait = std::chrono::milliseconds(50);
        OpenForm(1);
        Down();
        Enter();  // the On/Off Switch: off becomes on
        DoneAndSave(1, 2);
    };
    toggle_and_save();
    console().Type("r");  // RETRY: still held, the box again
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_EQ(Text(9, 22, 38), " A nightly run is using SWAP.DAT now. ");
    EXPECT_EQ(Text(10, 22, 38), " RETRY to save when it is done.       ");
    EXPECT_EQ(Bytes(kTargetsFile), before);

    Restart();
    toggle_and_save();
    console().Type("c");  // CANCEL: back in the list, on OK
    Up(11);
    Enter();  // target 1's form again
    EXPECT_FALSE(Finishes(TargetEditor));
    EXPECT_EQ(FormItem(2), PadRight(" On/Off Switch:  On", 30));
    EXPECT_EQ(Bytes(kTargetsFile), before);

    run.reset();  // the run ends: the same save goes through
    Restart();
    toggle_and_save();
    ASSERT_TRUE(Finishes(TargetEditor));
    EXPECT_EQ(StoredTargets()[0].on_off, 1);
}

TEST_F(TargetEditorTest, CancellingTheListKeepsTheFileAsItWas) {
    SaveTargetsFile(WithScreens({"A.BBS"}));
    const auto before = Bytes(kTargetsFile);
    OpenForm(1);
    Down();
    Enter();  // a toggle, not to be saved
    Down(6);
    Enter();  // Done
    // From target 1 to CANCEL at 13. The highlight stays there when the box is cancelled, so the
    // second try needs only Enter.
    Down(12);
    Enter();              // CANCEL
    console().Type("c");  // ... and CANCEL in the box: back to the list
    Enter();              // CANCEL again
    Escape();             // ESC in the box acts as OK
    ASSERT_TRUE(Finishes(TargetEditor));
    EXPECT_EQ(Bytes(kTargetsFile), before);
}

// One run of the tag list. `marks` must be ascending and `typed` needs one text per mark in the
// same order, since each marked entry opens one edit window. `name` becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct ScreenCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<int> marks;
    std::vector<std::string> typed;
    std::vector<std::string> after;
};

class SwapScreensTest : public TargetEditorTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SwapScreensTest, MarkedEntriesAreEditedInOrderAndTheListIsPacked) {
    const ScreenCase& c = GetParam();
    SaveTargetsFile(WithScreens(c.before));
    OpenForm(1);
    Down(5);
    Enter();
    Mark(c.marks);
    for (const std::string& text : c.typed) Retype(text);
    Escape();  // leaves the tag list (a cancel: no marks)
    DoneAndSave(1, 6);
    ASSERT_TRUE(Finishes(TargetEditor));
    // The expected list is padded and blank after its last screen, so a leftover copy in a vacated
    // entry would fail too.
    EXPECT_EQ(StoredTargets()[0].swap_screens, WithScreens(c.after)[0].swap_screens);
}

// In the first case entries 2 and 4 are emptied and S3 and S5 move up to 2 and 3. In the second
// the text typed into entry 7 lands in 4, the first free one. The last case is the exception: when
// no text remains at all, the old screens are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapScreensTest,
    ::testing::Values(
        ScreenCase{
            "BlankedEntriesCloseUp", {"S1", "S2", "S3", "S4", "S5"}, {2, 4}, {"", ""}, {"S1", "S3", "S5"}},
        ScreenCase{"ANewScreenInAnEmptyEntryMovesUp",
                   {"S1", "S2", "S3"},
                   {7},
                   {"new.bbs"},
                   {"S1", "S2", "S3", "new.bbs"}},
        ScreenCase{"EditsAreStoredAsTyped", {"S1", "S2"}, {1, 2}, {"two", "one"}, {"two", "one"}},
        ScreenCase{"AllBlankLeavesTheScreensAsTheyWere", {"S1", "S2"}, {1, 2}, {"", ""}, {"S1", "S2"}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(TargetEditorTest, TheTagListShowsNumberedEntriesBesideTheKeyPanel) {
    SaveTargetsFile(WithScreens({"S1", "S2", "S3", "S4", "S5"}));
    OpenForm(1);
    Down(5);
    Enter();
    Mark({2, 4});
    Retype("");
    Retype("");
    EXPECT_FALSE(Finishes(TargetEditor));  // back in the tag list after packing
    // Entry n is on row 7 + n. After 2 and 4 are blanked, S3 and S5 have moved up, and entry 4
    // shows its number alone.
    EXPECT_EQ(Text(8, kCol + 1, 29), PadRight("1  S1", 29));
    EXPECT_EQ(Text(9, kCol + 1, 29), PadRight("2  S3", 29));
    EXPECT_EQ(Text(10, kCol + 1, 29), PadRight("3  S5", 29));
    EXPECT_EQ(Text(11, kCol + 1, 29), PadRight("4", 29));
    EXPECT_EQ(Text(17, kCol + 1, 29), PadRight("10", 29));
    EXPECT_EQ(Text(6, 3, 3), "ESC");
    // A text attribute holds the background times 16 plus the foreground, here background 1 and
    // foreground 13.
    EXPECT_EQ(Attr(6, 3), 1 * 16 + 13);
    const std::string arrows = {static_cast<char>(24), ' ', static_cast<char>(25), ' '};
    EXPECT_EQ(Text(16, 3, 9), arrows + "Moves");
    EXPECT_EQ(Text(17, 3, 10), "the Cursor");
}

TEST_F(TargetEditorTest, EachMarkedEntryGetsItsOwnEditWindow) {
    SaveTargetsFile(WithScreens({"S1", "S2", "S3"}));
    OpenForm(1);
    Down(5);
    Enter();
    Mark({1, 3});
    Retype("first");
    EXPECT_FALSE(Finishes(TargetEditor));
    // Entry 2 was not marked, so the second window is for entry 3. It still offers the old S3, as
    // only the first text has been typed.
    EXPECT_EQ(Text(6, 25, 30), " Please Enter Swap Screen # 3 ");
    EXPECT_EQ(Text(8, 25, 12), "S3          ");
}

TEST_F(TargetEditorTest, TheUnsavedChangesOfAVisitAreGoneAtTheNext) {
    SaveTargetsFile(WithScreens({"S1"}));
    OpenForm(1);
    Down();
    Enter();  // switch on
    Down(6);
    Enter();
    // After Done the list is on target 1, and Up wraps round to CANCEL; the next two Enters press
    // and confirm it.
    Up();
    Enter();  // CANCEL
    Enter();
    // The check between the two calls runs after the first visit has used up all the keys. The
    // second visit then waits in its list, having loaded the file over the changed table.
    EXPECT_FALSE(Finishes([](ProgramState& s) {
        TargetEditor(s);
        EXPECT_EQ(s.targets[0].on_off, 1);  // left in the table, unused
        TargetEditor(s);
    }));
    EXPECT_EQ(state().targets[0].on_off, 0);  // the next visit read the file again
    EXPECT_EQ(StoredTargets()[0].on_off, 0);
}

TEST(PackScreens, MovesTheNonEmptyTextsUpInTheirOrder) {
    // The braces leave every text empty, so only the four set below count as screens. Index 19 is
    // the last entry, and 4 and 5 are neighbours, which covers both a long move and a run: 1, 4, 5
    // and 19 become 0, 1, 2 and 3.
    ScreenTexts texts{};
    texts[1] = "B";
    texts[4] = "E";
    texts[5] = "F";
    texts[19] = "T";
    PackScreens(texts);
    ScreenTexts expected{};
    expected[0] = "B";
    expected[1] = "E";
    expected[2] = "F";
    expected[3] = "T";
    // Comparing the whole array also checks that the entries the texts moved out of are empty
    // afterwards.
    EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace orb::config
