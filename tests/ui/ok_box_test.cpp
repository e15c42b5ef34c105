#include "ui/ok_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/page_region.h"
#include "tests/support/recording_console.h"

namespace orb::ui {
namespace {

using orb::testing::Attrs;
using orb::testing::Glyphs;

constexpr int kRow = 8, kCol = 20;
const std::string kLine1 = " The holiday file cannot be found.  ";  // 36 characters
const std::string kLine2 = " Add one.";

using orb::testing::RecordingConsole;

// Runs the box over a patterned page and checks that the page and the pool come back as they were
// and that the mouse cursor is left shown.
void ShowAndCheck(RecordingConsole& console, int enabled = 1) {
    orb::testing::FillPattern(console.page());
    const auto before = console.page().bytes();
    int shadow = 0;
    OkBox(console, kRow, kCol, 12, 1, 15, kLine1, kLine2, shadow, enabled, 1);
    EXPECT_EQ(shadow, 1);
    EXPECT_EQ(console.page().bytes(), before) << "screen not restored";
    EXPECT_EQ(console.pool().Depth(), 0);
    if (enabled == 1) {
        EXPECT_TRUE(console.mouse().cursor_visible());
    }
}

// Whether the box was still open for the Enter queued after the input under test.
bool ReadTheLastEnter(const RecordingConsole& console) {
    return console.unread_keys() + console.pending() == 0;
}

TEST(OkBox, EmptyLinesGiveTheSmallestBoxWithItsShadow) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Key("\r");
    console.page().Clear(7);
    int shadow = 0;
    OkBox(console, kRow, kCol, 12, 1, 14, "", "", shadow, 1, 1);
    // w = 6: eight columns, six rows; the button's leading blank lands on the left frame.
    // clang-format off
    const std::vector<std::string> glyphs = {
        "╔══════╗  ",
        "║      ║  ",
        "║      ║  ",
        "╟──────╢  ",
        " < OK >║  ",
        "╚══════╝  ",
        "          ",
    };
    const std::vector<std::string> attrs = {
        "FFFFFFFF..",
        "FFFFFFFF##",
        "FFFFFFFF##",
        "FFFFFFFF##",
        "BBBBBBBF##",
        "FFFFFFFF##",
        "..########",
    };
    // clang-format on
    const std::map<char, int> legend = {{'F', 0x1C}, {'B', 0x1F}, {'#', 8}, {'.', 7}};
    EXPECT_EQ(Glyphs(console.seen(), kRow, kCol, kRow + 6, kCol + 9), glyphs);
    EXPECT_EQ(Attrs(console.seen(), kRow, kCol, kRow + 6, kCol + 9, legend), attrs);
}

TEST(OkBox, LinesAreLeftAlignedAndTheButtonCentredUnderThem) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Key("\r");
    console.page().Clear(7);
    int shadow = 0;
    OkBox(console, kRow, kCol, 12, 1, 14, kLine1, kLine2, shadow, 1, 1);
    // w = 36, okX = col + 15: "< OK >" on columns col + 16 to col + 21.
    // clang-format off
    const std::vector<std::string> glyphs = {
        "║ The holiday file cannot be found.  ║",
        "║ Add one.                           ║",
        "╟────────────────────────────────────╢",
        "║               < OK >               ║",
    };
    const std::vector<std::string> attrs = {
        "FTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTF",
        "FTTTTTTTTTFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
        "FFFFFFFFFFFFFFFBBBBBBBFFFFFFFFFFFFFFFF",
    };
    // clang-format on
    const std::map<char, int> legend = {{'F', 0x1C}, {'T', 0x1E}, {'B', 0x1F}};
    EXPECT_EQ(Glyphs(console.seen(), kRow + 1, kCol, kRow + 4, kCol + 37), glyphs);
    EXPECT_EQ(Attrs(console.seen(), kRow + 1, kCol, kRow + 4, kCol + 37, legend), attrs);
}

// Each key is followed, a moment later, by Enter: a box that stays open reads the Enter, one that
// closed on the key leaves it unread.
TEST(OkBox, OEnterAndEscapeCloseOtherKeysChirp) {
    struct Case {
        std::string key;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"o", true},
        {"O", true},
        {"\r", true},
        {"\x1b", true},
        {"x", false},
        {" ", false},
        {key::Extended(key::kF1), false},
        {key::Extended(key::kDown), false},
        {key::Extended(key::kEnd), false},  // "\0O": an extended key, not an O
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.key));
        RecordingConsole console;
        console.Pause(0.5);
        console.Key(c.key);
        console.Pause(0.5);
        console.Key("\r");
        ShowAndCheck(console);
        EXPECT_EQ(console.chirps(), c.closes ? 0 : 1);
        EXPECT_EQ(ReadTheLastEnter(console), !c.closes);
    }
}

TEST(OkBox, KeysTypedBeforeTheBoxDoNotCloseIt) {
    RecordingConsole console;
    console.Type("O\r");
    console.Pause(1.0);
    console.Key("\x1b");
    const double start = console.Timer();
    int shadow = 0;
    OkBox(console, kRow, kCol, 12, 1, 15, kLine1, kLine2, shadow, 1, 1);
    EXPECT_GE(console.Timer() - start, 1.0 - 1e-9);
    EXPECT_EQ(console.chirps(), 0);
}

TEST(OkBox, OnlyAClickOnTheSixButtonCellsCloses) {
    const int okX = kCol + 15;
    struct Case {
        int row, col;
        bool closes;
    };
    const std::vector<Case> cases = {
        {kRow + 4, okX + 1, true},   // "<"
        {kRow + 4, okX + 6, true},   // ">"
        {kRow + 4, okX, false},      // the blank in front of "<"
        {kRow + 4, okX + 7, false},  // just past ">"
        {kRow + 3, okX + 3, false},  // the divider above the button
        {2, 2, false},               // outside the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "click at " << c.row << "," << c.col);
        RecordingConsole console;
        console.Pause(0.5);
        console.Click(c.row, c.col);
        console.Pause(0.5);
        console.Key("\r");
        ShowAndCheck(console);
        EXPECT_EQ(console.chirps(), c.closes ? 0 : 1);
        EXPECT_EQ(ReadTheLastEnter(console), !c.closes);
    }
}

TEST(OkBox, ARightClickDoesNothing) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Click(kRow + 4, kCol + 17, 1);
    console.Pause(0.5);
    console.Key("o");
    ShowAndCheck(console);
    EXPECT_EQ(console.chirps(), 0);
    EXPECT_TRUE(ReadTheLastEnter(console));
}

TEST(OkBox, WithoutTheMouseOnlyTheKeyboardCounts) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Click(kRow + 4, kCol + 17);
    console.Pause(0.5);
    console.Key("\r");
    ShowAndCheck(console, 0);
    EXPECT_TRUE(ReadTheLastEnter(console));
    EXPECT_EQ(console.chirps(), 0);
}

}  // namespace
}  // namespace orb::ui
