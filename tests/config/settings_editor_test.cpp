#include "config/settings_editor.h"

#include <gtest/gtest.h>

#include "common/data_files.h"
#include "common/utilities.h"
#include "config/settings_form.h"
#include "swapper/run/run.h"
#include "tests/config/config_fixture.h"
#include "tests/swapper/recording_output.h"

namespace orb::config {
namespace {

constexpr int kFormCol = 19;  // the form's items start one column right of its frame

class SettingsEditorTest : public ConfigTest {
  protected:
    // The form item's row and text on the page.
    std::string Item(int item) { return Text(7 + item, kFormCol, 45); }

    // Moves the form's highlight from where the keys queued so far leave it.
    void Go(int item) {
        // Moves relative to the last item queued: with at_ at 3, Go(13) queues ten Downs. A test
        // that moves the highlight with Down or Up directly leaves at_ behind, so later Go calls
        // would land on the wrong item.
        if (at_ < item) Down(item - at_);
        if (at_ > item) Up(at_ - item);
        at_ = item;
    }
    // Enter leaves the highlight where it was, so choosing the same item twice queues no movement
    // the second time.
    void Choose(int item) {
        Go(item);
        Enter();
    }
    // Replaces the whole text of an item. Retype has to end the edit as well, because the next
    // Choose counts its moves from the form and not from the edit window.
    void Edit(int item, const std::string& text) {
        Choose(item);
        Retype(text);
    }
    // Needs the form in front with at_ correct. The first Enter presses OK in the form and the
    // second answers the confirmation box.
    void SaveAndLeave() {
        Choose(13);
        Enter();  // "< OK >" is selected first
    }
    // The form of a new visit: the highlight starts on item 1 again.
    void NewVisit() {
        // Both resets belong together: a fresh form with an old at_ would send every later Go
        // astray.
        Restart();
        at_ = 1;
    }

    // Builds a full item as drawn: label, value, one space, then padding to the 45 columns that
    // Item reads, so leftovers of a longer earlier value would also fail the comparison.
    static std::string Shown(const std::string& label, const std::string& value) {
        return PadRight(label + value + " ", 45);
    }

    // Reads the file back from disk, so it tells what was saved and not what the form holds.
    Settings Stored() { return ReadSettings(File(kSettingsFile)); }

    // Whether tonight's run, with LOGON rotating HELLO.BBS from the folder "screens", puts it in
    // the display folder `display` (as the file system spells it).
    ::testing::AssertionResult RunPutsTheScreenIn(const std::string& display) {
        std::filesystem::create_directories(File("screens"));
        orb::testing::WriteText(File("screens") / "HELLO.BBS", "\r\nhello\r\n");
        Targets targets;
        targets.fill(TargetRecord::Blank());
        targets[0].target_name = "LOGON";
        targets[0].on_off = 1;
        targets[0].sequence_type = 1;
        targets[0].swap_screens[0] = "HELLO.BBS";
        SaveTargets(targets, File(kTargetsFile));
        swapper::testing::RecordingOutput out;
        const int status = swapper::RunSwapper(out, File(""));
        const std::filesystem::path shown = File("") / display / "LOGON.BBS";
        if (status == 0 && std::filesystem::exists(shown) &&
            orb::testing::ReadText(shown) == "@CLS@@0F@\r\nhello\r\n")
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failed = ::testing::AssertionFailure() << "status " << status;
        for (const std::string& line : out.lines) failed << "\n" << line;
        return failed;
    }

    int at_ = 1;
};

// A complete record in small letters that differs from the defaults in its texts, so a test can
// tell a stored value from a default and see where letter case is changed. The padding matters
// because records are compared with their full field widths.
Settings TypedRecord() {
    Settings s = Settings::Blank();
    s.sysop_name = PadRight("ann smith", 30);
    s.bbs_name = PadRight("the bbs", 30);
    s.reserved = "RSV1234";
    s.source_path = PadRight("c:\\bbs\\screens\\", 30);
    s.target_path = PadRight("c:\\bbs\\disp\\", 30);
    s.archive_file = PadRight("holiscrn.zip", 12);
    s.ansi_screen = "ans";
    s.ascii_screen = "asc";
    s.graphic_screen = "rip";
    s.graphic_support = 1;
    return s;
}

// With no files present the form must show defaults without writing anything. Only the second
// visit, which goes through OK, creates the files.
TEST_F(SettingsEditorTest, FirstRunShowsTheDefaultsAndSavesExactlyThem) {
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_NE(Text(6, kFormCol, 45).find(" Configure ORBENT.INI "), std::string::npos);
    EXPECT_EQ(Item(1), Shown(" Sysop Name: ", PadRight(kDefaultSysopName, 30)));
    EXPECT_EQ(Item(2), Shown(" BBS Name: ", PadRight(kDefaultBbsName, 30)));
    EXPECT_EQ(Item(3), Shown(" Source Path: ", PadRight("C:\\WC30\\EVENT1\\SCREENS\\", 30)));
    EXPECT_EQ(Item(4), Shown(" Target Path: ", PadRight("C:\\WC30\\DISP\\", 30)));
    EXPECT_EQ(Item(5), Shown(" Archive File: ", std::string(12, ' ')));
    EXPECT_EQ(Item(6), Shown(" ASCII Screen: ", "BBS"));
    EXPECT_EQ(Item(7), Shown(" ANSI Screen: ", "SCR"));
    EXPECT_EQ(Item(8), Shown(" Graphic Screen: ", "RIP"));
    EXPECT_EQ(Item(9), Shown(" Graphic Support: ", "No"));
    EXPECT_EQ(Item(10), Shown(" Clear Screen Type: ", "Wildcat! 3.x   (@CLS@)  "));
    EXPECT_EQ(Item(11), std::string(45, static_cast<char>(196)));
    EXPECT_EQ(Item(12), std::string(19, ' ') + "CANCEL" + std::string(20, ' '));
    EXPECT_EQ(Item(13), std::string(21, ' ') + "OK" + std::string(22, ' '));
    EXPECT_FALSE(FileExists(File(kSettingsFile)));

    NewVisit();
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    // Starting from a blank record means that fields not set here, such as the archive and the
    // reserved bytes, must be saved blank too.
    Settings expected = Settings::Blank();
    expected.sysop_name = PadRight(kDefaultSysopName, 30);
    expected.bbs_name = PadRight(kDefaultBbsName, 30);
    expected.source_path = PadRight("C:\\WC30\\EVENT1\\SCREENS\\", 30);
    expected.target_path = PadRight("C:\\WC30\\DISP\\", 30);
    expected.ascii_screen = "BBS";
    expected.ansi_screen = "SCR";
    expected.graphic_screen = "RIP";
    EXPECT_EQ(Bytes(kSettingsFile), Vec(expected.Encode()));
    // The package number is stored in two bytes, low byte first, so 2 for Wildcat! 3.x becomes {2,
    // 0}.
    EXPECT_EQ(Bytes(kBbsTypeFile), (std::vector<std::uint8_t>{2, 0}));
    // A depth of zero shows that the form and the confirmation box were both closed on the way
    // out.
    EXPECT_EQ(state().console.pool().Depth(), 0);
}

// Proper case is more than a capital on each word: "BBS" stays in capitals, even at the start of
// "BBSland". The first visit checks the form and ends unsaved, so the name has to be typed again
// before the save.
TEST_F(SettingsEditorTest, NamesAreShownAndStoredInProperCase) {
    Edit(1, "jOHN bbs smith");
    Edit(2, "bbsland east");
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(1), Shown(" Sysop Name: ", PadRight("John BBS Smith", 30)));
    EXPECT_EQ(Item(2), Shown(" BBS Name: ", PadRight("BBSland East", 30)));

    NewVisit();
    Edit(1, "jOHN bbs smith");
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Stored().sysop_name, PadRight("John BBS Smith", 30));
}

TEST_F(SettingsEditorTest, PathsKeepTheirCaseAndTypesAreShownInCapitalsButKeptAsTyped) {
    const Settings typed = TypedRecord();
    WriteSettings(typed, File(kSettingsFile));
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(1), Shown(" Sysop Name: ", PadRight("Ann Smith", 30)));
    EXPECT_EQ(Item(2), Shown(" BBS Name: ", PadRight("The BBS", 30)));
    EXPECT_EQ(Item(3), Shown(" Source Path: ", PadRight("c:\\bbs\\screens\\", 30)));
    EXPECT_EQ(Item(5), Shown(" Archive File: ", "holiscrn.zip"));
    EXPECT_EQ(Item(6), Shown(" ASCII Screen: ", "ASC"));
    EXPECT_EQ(Item(9), Shown(" Graphic Support: ", "Yes"));

    NewVisit();
    // No key follows, so the edit window stays open and its text can be read from the page.
    Choose(4);  // the target path is offered as stored
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Text(10, 25, 30), PadRight("c:\\bbs\\disp\\", 30));

    NewVisit();
    Edit(3, "d:\\New\\screens");
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    // Only the source path is edited, yet the two names are expected in proper case: a save
    // rewrites names even when they were not touched. The screen types are capitals on the form
    // only and stay "asc", "ans" and "rip" in the file.
    Settings expected = typed;
    expected.sysop_name = PadRight("Ann Smith", 30);
    expected.bbs_name = PadRight("The BBS", 30);
    expected.source_path = PadRight("d:\\New\\screens", 30);
    EXPECT_EQ(Stored(), expected);  // the reserved bytes and the typed case survive
}

// A setup already in stored form (names in proper case, types in capitals, paths in their own
// case) goes through every edit unchanged, whichever key ends the edit.
TEST_F(SettingsEditorTest, EveryEditLeftAsItWasKeepsTheFileByteForByte) {
    Settings record = TypedRecord();  // its paths and archive in small letters
    record.sysop_name = PadRight("Ann Smith", 30);
    record.bbs_name = PadRight("The BBS", 30);
    record.ascii_screen = "ASC";
    record.ansi_screen = "ANS";
    record.graphic_screen = "RIP";
    WriteSettings(record, File(kSettingsFile));
    const auto before = Bytes(kSettingsFile);
    // The file is not rewritten between the two passes, so the Esc pass also starts from what the
    // Enter pass saved.
    for (const char* key : {"\r", "\x1b"}) {
        SCOPED_TRACE(key[0] == '\r' ? "Enter" : "Esc");
        NewVisit();
        for (int item = 1; item <= kTextSettings; ++item) {
            Choose(item);
            // The bare key closes the edit window with no typing, which brings the form back for
            // the next Choose.
            console().Key(key);
        }
        SaveAndLeave();
        ASSERT_TRUE(Finishes(SettingsEditor));
        EXPECT_EQ(Bytes(kSettingsFile), before);
    }
}

TEST_F(SettingsEditorTest, BlankingAFieldBringsItsDefaultBackExceptForTheArchive) {
    WriteSettings(TypedRecord(), File(kSettingsFile));
    Edit(3, "");
    Edit(5, "");
    Edit(6, "");
    // Spaces alone count as blank, the same as an empty text.
    Edit(8, "   ");
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(3), Shown(" Source Path: ", PadRight("C:\\WC30\\EVENT1\\SCREENS\\", 30)));
    EXPECT_EQ(Item(5), Shown(" Archive File: ", std::string(12, ' ')));
    EXPECT_EQ(Item(6), Shown(" ASCII Screen: ", "BBS"));
    EXPECT_EQ(Item(8), Shown(" Graphic Screen: ", "RIP"));

    NewVisit();
    Edit(1, "");
    Edit(5, "");
    Edit(7, "");
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    const Settings stored = Stored();
    EXPECT_EQ(stored.sysop_name, PadRight(kDefaultSysopName, 30));
    EXPECT_EQ(stored.archive_file, std::string(12, ' '));
    EXPECT_EQ(stored.ansi_screen, "SCR");
    // The ASCII type was blanked only in the first visit, which never saved, so the file still has
    // the typed "asc" here.
    EXPECT_EQ(stored.ascii_screen, "asc");
}

// A file cut short by a hand edit is named with both lengths; its fields are offered as far as
// they go, and a save writes the whole record.
TEST_F(SettingsEditorTest, AShortFileIsNamedAndCanBeSetRight) {
    const auto record = TypedRecord().Encode();
    Write(kSettingsFile, std::vector<std::uint8_t>(record.begin(), record.begin() + 100));
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Text(9, 21, 45), " ORBENT.INI is 100 bytes; its record is 150. ");
    EXPECT_EQ(Text(10, 21, 45), PadRight(" Check every field, then save it whole.", 45));

    NewVisit();
    console().Pause(1);  // the box ignores keys typed before it opens
    Enter();
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(3), Shown(" Source Path: ", PadRight("c:\\bbs\\screens\\", 30)));
    EXPECT_EQ(Item(4), Shown(" Target Path: ", PadRight("c:\\", 30)));  // cut where the file ends
    EXPECT_EQ(Item(6), Shown(" ASCII Screen: ", "BBS"));

    NewVisit();
    console().Pause(1);
    Enter();
    Edit(4, "c:\\bbs\\disp\\");
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Bytes(kSettingsFile).size(), 150u);
    EXPECT_EQ(Stored().target_path, PadRight("c:\\bbs\\disp\\", 30));
    EXPECT_EQ(Stored().reserved, "RSV1234");
}

// Typed, an accent comes from the keyboard in code page 437, and the path is stored so; the
// directory bears the UTF-8 spelling on the disk, and the run finds it by that.
TEST_F(SettingsEditorTest, AnAccentedTargetPathTypedIsStoredInCodePage437AndFoundByTheRun) {
    std::filesystem::create_directories(File("d\u00e9j\u00e0"));
    Edit(3, "screens");
    Edit(4, "d\x82j\x85");
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Stored().target_path, PadRight("d\x82j\x85", 30));
    EXPECT_TRUE(RunPutsTheScreenIn("d\u00e9j\u00e0"));
}

// A path an earlier orbent --init stored in UTF-8 is shown in code page 437, as if typed, and saved
// so; the run finds the same directory before and after. One that names no directory is left as
// the bytes it is.
TEST_F(SettingsEditorTest, AStoredUtf8PathIsShownAndSavedInCodePage437) {
    std::filesystem::create_directories(File("d\u00e9j\u00e0"));
    Settings record = Settings::Blank();
    record.source_path = PadRight("screens", 30);
    record.target_path = PadRight("d\u00e9j\u00e0/", 30);
    record.ascii_screen = "BBS";
    record.ansi_screen = "SCR";
    record.graphic_screen = "RIP";
    WriteSettings(record, File(kSettingsFile));
    ASSERT_TRUE(RunPutsTheScreenIn("d\u00e9j\u00e0"));

    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(4), Shown(" Target Path: ", PadRight("d\x82j\x85/", 30)));
    NewVisit();
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Stored().target_path, PadRight("d\x82j\x85/", 30));
    std::filesystem::remove(File("d\u00e9j\u00e0") / "LOGON.BBS");
    EXPECT_TRUE(RunPutsTheScreenIn("d\u00e9j\u00e0"));

    record.target_path = PadRight("\u00e9t\u00e9/", 30);
    PathsInCp437(record, File(""));
    EXPECT_EQ(record.target_path, PadRight("\u00e9t\u00e9/", 30));
}

TEST_F(SettingsEditorTest, EscapeInAnEditWindowKeepsWhatWasTyped) {
    Choose(6);
    // Three Backspaces clear the default "BBS" first; otherwise the new letters would not stand
    // alone in the field.
    Backspace(3);
    console().Type("txt");
    Escape();
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Stored().ascii_screen, "txt");
}

// The values lie just below the range, just above it and below zero. The file is written afresh in
// each pass because the save at the end of the pass before left a valid 2 in it.
TEST_F(SettingsEditorTest, AStoredPackageOutsideOneToSixIsShownAndSavedAsWildcat) {
    for (std::int16_t stored : {0, 7, -1}) {
        SCOPED_TRACE(stored);
        NewVisit();
        WriteBbsType(stored, File(kBbsTypeFile));
        EXPECT_FALSE(Finishes(SettingsEditor));
        EXPECT_EQ(Item(10), Shown(" Clear Screen Type: ", "Wildcat! 3.x   (@CLS@)  "));

        NewVisit();
        SaveAndLeave();
        ASSERT_TRUE(Finishes(SettingsEditor));
        EXPECT_EQ(Bytes(kBbsTypeFile), (std::vector<std::uint8_t>{2, 0}));
    }
}

// The order of steps decides the result. A package chosen last is kept, but a later text edit or
// toggle reads BBSTYPE.DAT again and puts the stored 4 back.
TEST_F(SettingsEditorTest, APackageChoiceGivesWayToTheStoredOneAfterATextEditOrToggle) {
    WriteBbsType(4, File(kBbsTypeFile));
    Choose(10);
    Down();  // from Spitfire, where the chooser opens, to PCBoard
    Enter();
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(10), Shown(" Clear Screen Type: ", "PCBoard         (@cls@) "));

    NewVisit();
    Choose(10);
    Down();
    Enter();
    Choose(5);
    Enter();  // the archive edit, left as it was
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(10), Shown(" Clear Screen Type: ", "Spitfire        n/a     "));

    NewVisit();
    Choose(10);
    Up();  // Renegade
    Enter();
    Choose(9);  // the Graphic Support toggle re-reads the stored package as well
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Bytes(kBbsTypeFile), (std::vector<std::uint8_t>{4, 0}));
    EXPECT_EQ(Stored().graphic_support, 1);

    NewVisit();
    // Here the text edit comes before the choice, so nothing re-reads the file afterwards. Three
    // Ups from 4 give 1, and that is what is saved.
    Edit(5, "screens.zip");
    Choose(10);
    Up(3);  // from Spitfire to Disable
    Enter();
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_EQ(Bytes(kBbsTypeFile), (std::vector<std::uint8_t>{1, 0}));
}

// Escape means different things by place: the form ignores it apart from losing its highlight,
// while a confirmation box takes it as its OK, which is to leave in one box and to save in the
// other.
TEST_F(SettingsEditorTest, EscapeNeverLeavesTheFormButActsAsOkInTheConfirmationBoxes) {
    Escape();
    Down();  // from no highlight to item 1
    Escape();
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(13), std::string(21, ' ') + "OK" + std::string(22, ' '));
    // One window left open is the form itself, still waiting.
    EXPECT_EQ(state().console.pool().Depth(), 1);

    NewVisit();
    Edit(1, "someone");
    Choose(12);
    Escape();  // "Exiting Without Saving": ESC leaves without writing
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_FALSE(FileExists(File(kSettingsFile)));
    EXPECT_FALSE(FileExists(File(kBbsTypeFile)));

    NewVisit();
    Choose(13);
    console().Type("c");  // CANCEL in the box: back to the form
    Choose(13);
    Escape();  // "Saving New Data": ESC saves
    ASSERT_TRUE(Finishes(SettingsEditor));
    EXPECT_TRUE(FileExists(File(kSettingsFile)));
    EXPECT_TRUE(FileExists(File(kBbsTypeFile)));
}

// Only 1 counts as yes for this flag. The stored 5 is shown as No, and a save with no edit writes
// the shown state, 0, back to the file.
TEST_F(SettingsEditorTest, AnOddGraphicSupportFlagIsShownAsNoAndSavedAsZero) {
    Settings odd = TypedRecord();
    odd.graphic_support = 5;
    std::vector<std::uint8_t> bytes = Vec(odd.Encode());
    bytes.insert(bytes.end(), {'T', 'A', 'I', 'L'});
    Write(kSettingsFile, bytes);
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(9), Shown(" Graphic Support: ", "No"));

    NewVisit();
    SaveAndLeave();
    ASSERT_TRUE(Finishes(SettingsEditor));
    std::vector<std::uint8_t> saved = Bytes(kSettingsFile);
    // The record takes 150 bytes, the last two being the flag at 148 and 149; the four bytes of
    // "TAIL" make 154.
    ASSERT_EQ(saved.size(), 154u);
    EXPECT_EQ(saved[148], 0);
    EXPECT_EQ(saved[149], 0);
    EXPECT_EQ(std::string(saved.begin() + 150, saved.end()), "TAIL");  // bytes past the record are kept
}

TEST_F(SettingsEditorTest, ZeroLengthFilesCountAsMissing) {
    Write(kSettingsFile, {});
    Write(kBbsTypeFile, {});
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(3), Shown(" Source Path: ", PadRight("C:\\WC30\\EVENT1\\SCREENS\\", 30)));
    // An empty file would still exist for std::filesystem::exists, so these checks show that the
    // visit removed both files although nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(File(kSettingsFile)));
    EXPECT_FALSE(std::filesystem::exists(File(kBbsTypeFile)));
}

TEST_F(SettingsEditorTest, AnUnsavedVisitLeavesNothingForTheNextOne) {
    Edit(5, "leftover.zip");
    Choose(12);
    Enter();  // leaves without saving; the next visit, in the same run, waits in its form
    // Both visits share one state and one queue. The keys end the first visit, and the second
    // finds none left, so its form can be checked for remains of the first.
    EXPECT_FALSE(Finishes([](ProgramState& s) {
        SettingsEditor(s);
        SettingsEditor(s);
    }));
    EXPECT_EQ(Item(5), Shown(" Archive File: ", std::string(12, ' ')));
}

TEST_F(SettingsEditorTest, ASaveThatFailsShowsWhyAndTheFormKeepsWhatWasTyped) {
    std::filesystem::create_directory(File(kSettingsFile));  // a folder: ORBENT.INI cannot replace it
    // Searches each row of the page, so the checks do not depend on where the notice opens or how
    // it is laid out.
    auto page_shows = [&](const std::string& text) {
        for (int row = 1; row <= ui::kRows; ++row)
            if (Text(row, 1, ui::kCols).find(text) != std::string::npos) return true;
        return false;
    };
    Edit(1, "ann smith");
    SaveAndLeave();
    EXPECT_FALSE(Finishes(SettingsEditor));  // waiting in the notice
    EXPECT_TRUE(page_shows(" ORBENT.INI could not be saved:"));
    EXPECT_TRUE(page_shows(" Is a directory"));

    NewVisit();
    Edit(1, "ann smith");
    SaveAndLeave();
    console().Pause(0.5);
    Enter();  // the notice acknowledged: back in the form
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_EQ(Item(1), Shown(" Sysop Name: ", PadRight("Ann Smith", 30)));
    EXPECT_TRUE(std::filesystem::is_directory(File(kSettingsFile)));
    // ORBENT.INI comes first in a save, and its failure stops the rest, so the package file must
    // not appear either.
    EXPECT_FALSE(std::filesystem::exists(File(kBbsTypeFile)));
}

TEST_F(SettingsEditorTest, ThePointerShowsWhileTheFormWaits) {
    // The console's mouse and the program's own flag are separate, and the test sets both before
    // the editor starts.
    console().mouse().SetInstalled(true);
    state().mouse_present = 1;
    EXPECT_FALSE(Finishes(SettingsEditor));
    EXPECT_TRUE(console().mouse().cursor_visible());
}

}  // namespace
}  // namespace orb::config
