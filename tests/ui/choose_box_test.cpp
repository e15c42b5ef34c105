/*
 * Drives ChooseBox with scripted keys and mouse events and checks what it returns, draws and
 * leaves unread. Each test queues its input on a RecordingConsole first and only then opens the
 * box through Ask, AskAndRestore or a direct call, because the call returns only when the box has
 * been answered. The result is 1 or 2 for the buttons and 0 for a cancel. Screen checks compare
 * glyphs and colours as text, and the chirp count tells a rejected input from an ignored one.
 */
#include "ui/choose_box.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/page_region.h"
#include "tests/support/recording_console.h"
#include "tests/support/restore_check.h"

namespace orb::ui {
namespace {

using orb::testing::Attrs;
using orb::testing::Glyphs;
using orb::testing::RecordingConsole;

// The buttons are on row kTop + 4. "< RETRY >" covers columns 24 to 32 and "< CANCEL >" 35 to 44,
// with two cells between them.
constexpr int kTop = 8, kLeft = 20;
// With short lines w = 25: right = 47, mid = 33.5 -> 34, so the labels start at 24 and 35.
constexpr int kB1x = 24, kB2x = 35;
// Letters stand for colour attributes. The high digit 1 is the background passed in Ask, and the
// low digits B, C and D are its 11, 12 and 13 for frame, text and hot letter. S is the selected
// label, # the shadow and a dot the cleared page.
const std::map<char, int> kLegend = {{'F', 0x1B}, {'T', 0x1C}, {'S', 0x1F}, {'H', 0x1D}, {'#', 8}, {'.', 7}};

// `enabled` switches the mouse on or off. The argument just before it asks for the shadow.
int Ask(RecordingConsole& console, const std::string& button1 = "< RETRY >",
        const std::string& button2 = "< CANCEL >", int enabled = 1) {
    return ChooseBox(console, kTop, kLeft, "Out of paper", "Retry?", button1, button2, 3, 3, 11, 1, 12, 13, 1,
                     enabled, 1);
}

int AskAndRestore(RecordingConsole& console) {
    return orb::testing::RunOverPattern(console, [&] { return Ask(console); });
}

TEST(ChooseBox, ShortLinesGiveTheNarrowestBoxWithCentredTextAndButtons) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Key("\x1b");
    // Fills the page with attribute 7, so that cells the box does not touch show up as dots.
    console.page().Clear(7);
    Ask(console);
    // "Out of paper": 33.5 - 6 + 1 = 28.5 -> 28; "Retry?": 33.5 - 3 + 1 = 31.5 -> 32.
    // clang-format off
    const std::vector<std::string> glyphs = {
        "╔══════════════════════════╗  ",
        "║       Out of paper       ║  ",
        "║           Retry?         ║  ",
        "╟──────────────────────────╢  ",
        "║   < RETRY >  < CANCEL >  ║  ",
        "╚══════════════════════════╝  ",
        "                              ",
    };
    // The shadow is two columns wide on the right and starts one row down. Below the box it starts
    // two columns in. In the button row the first label is selected, and the hot letter is the
    // third cell of each label, after "< ".
    const std::vector<std::string> attrs = {
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFF..",
        "FFFFFFFFTTTTTTTTTTTTFFFFFFFF##",
        "FFFFFFFFFFFFTTTTTTFFFFFFFFFF##",
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFF##",
        "FFFFSSHSSSSSSFFFFHFFFFFFFFFF##",
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFF##",
        "..############################",
    };
    // clang-format on
    EXPECT_EQ(Glyphs(console.seen(), kTop, kLeft, kTop + 6, kLeft + 29), glyphs);
    EXPECT_EQ(Attrs(console.seen(), kTop, kLeft, kTop + 6, kLeft + 29, kLegend), attrs);
}

TEST(ChooseBox, WideLinesWidenTheBoxAndMoveTheButtons) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Key("\x1b");
    console.page().Clear(7);
    const std::string line1(38, '=');
    // The 38 characters plus a frame and a margin put the right edge at 20 + 2 + 38 = 60. As in
    // the narrow box, the labels start at mid - 10 and mid + 1, whatever their length.
    ChooseBox(console, kTop, 20, line1, "", "< OK >", "< CANCEL >", 3, 3, 11, 1, 12, 13, 0, 1, 1);
    // left 20, w 38: right 60, mid 40; the labels start at 30 and 41.
    EXPECT_EQ(Glyphs(console.seen(), kTop + 4, 20, kTop + 4, 60),
              std::vector<std::string>{"║         < OK >     < CANCEL >         ║"});
    EXPECT_EQ(Glyphs(console.seen(), kTop + 1, 20, kTop + 1, 60),
              std::vector<std::string>{"║ " + line1 + "║"});
    // These four cells are the corner where a shadow would fall, at right + 1 and right + 2.
    EXPECT_EQ(Glyphs(console.seen(), kTop + 5, 61, kTop + 6, 62), (std::vector<std::string>{"  ", "  "}));
    EXPECT_EQ(Attrs(console.seen(), kTop + 5, 61, kTop + 6, 62, kLegend),
              (std::vector<std::string>{"..", ".."}))
        << "no shadow asked for";
}

// Enter takes the selected button, while a letter takes its own button even when Tab has moved the
// selection away. With two buttons, Tab and Shift-Tab both switch to the other. Arrow keys do not
// move the selection: they chirp like the unknown "x", which makes three, and Enter still gives 1.
TEST(ChooseBox, Keys) {
    struct Case {
        std::vector<std::string> keys;
        int choice;
        int chirps;
    };
    const std::string tab = "\t", shiftTab = key::Extended(key::kShiftTab);
    const std::vector<Case> cases = {
        {{"\r"}, 1, 0},
        {{"r"}, 1, 0},
        {{"R"}, 1, 0},
        {{"c"}, 2, 0},
        {{"C"}, 2, 0},
        {{tab, "r"}, 1, 0},
        {{"\x1b"}, 0, 0},
        {{tab, "\r"}, 2, 0},
        {{tab, tab, "\r"}, 1, 0},
        {{shiftTab, "\r"}, 2, 0},
        {{key::Extended(key::kLeft), key::Extended(key::kRight), "x", "\r"}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        RecordingConsole console;
        for (const std::string& k : c.keys) {
            console.Pause(0.2);
            console.Key(k);
        }
        console.Pause(0.2);
        console.Key("z");  // left unread: the box closed on the last key of the case
        EXPECT_EQ(AskAndRestore(console), c.choice);
        EXPECT_EQ(console.chirps(), c.chirps);
        // Exactly the "z" is left, so the box neither closed early nor read past its answer.
        EXPECT_EQ(console.pending(), 1u);
    }
}

TEST(ChooseBox, TabMovesTheSelectionOnScreen) {
    RecordingConsole console;
    console.Pause(0.2);
    console.Key("\t");
    console.Pause(0.5);
    console.Key("\x1b");
    console.page().Clear(7);
    Ask(console);
    // The strip runs from column 24 to 44: nine cells of the first label, two of gap and ten of
    // the second. Only the S cells have moved, and both hot letters keep their H.
    EXPECT_EQ(Attrs(console.seen(), kTop + 4, kB1x, kTop + 4, kB2x + 9, kLegend),
              std::vector<std::string>{"FFHFFFFFFFFSSHSSSSSSS"});
}

TEST(ChooseBox, ALetterSharedByBothLabelsChoosesTheFirst) {
    RecordingConsole console;
    console.Pause(0.2);
    console.Key("o");
    EXPECT_EQ(Ask(console, "< OK >", "< OOPS >"), 1);
}

TEST(ChooseBox, Mouse) {
    RecordingConsole pressed;  // press on the second label, release there
    pressed.Pause(0.2);
    pressed.Click(kTop + 4, kB2x + 4);
    EXPECT_EQ(AskAndRestore(pressed), 2);
    EXPECT_EQ(pressed.chirps(), 0);

    RecordingConsole quick;  // press and release arrive together: the release still chooses its label
    quick.Pause(0.2);
    // Column 43 is the blank before the closing ">", so a release there still counts as on the
    // label.
    quick.MoveTo(kTop + 4, kB2x + 8);
    quick.Press();
    quick.Release();
    EXPECT_EQ(AskAndRestore(quick), 2);

    RecordingConsole right;  // a right click anywhere cancels
    right.Pause(0.2);
    // The 1 selects the right button. The pointer is on the first label, yet the result is 0, so
    // the position does not matter.
    right.Click(kTop + 4, kB1x + 4, 1);
    EXPECT_EQ(AskAndRestore(right), 0);

    RecordingConsole dragged;  // held over the second label it is selected; released off it, a chirp
    dragged.Pause(0.2);
    dragged.MoveTo(kTop + 4, kB2x);
    dragged.Press();
    // Holds the button for two ticks so that the press is handled on its own, unlike in the case
    // above. Enter then returns 2, which shows that the selection stays after the release
    // elsewhere.
    dragged.PauseTicks(2);
    dragged.MoveTo(kTop + 3, kB2x);
    dragged.Release();
    dragged.Pause(0.5);
    dragged.Key("\r");
    EXPECT_EQ(AskAndRestore(dragged), 2);
    EXPECT_EQ(dragged.chirps(), 1);
}

TEST(ChooseBox, StrayClicksChirpAndKeepTheBoxOpen) {
    const std::vector<std::pair<int, int>> cells = {
        {kTop + 3, kB1x + 4},  // the divider
        {kTop + 1, kB1x + 4},  // the text
        {kTop + 4, kB1x - 1},  // beside the first label
        {kTop + 4, kB1x},      // its "<": selects while held, but a release there does not count
        {20, 70},              // outside the box
    };
    for (const auto& [row, col] : cells) {
        SCOPED_TRACE(::testing::Message() << "click at " << row << "," << col);
        RecordingConsole console;
        console.Pause(0.2);
        console.Click(row, col);
        console.Pause(0.5);
        console.Key("\x1b");
        // Escape is what gives the 0. The single chirp shows that the click was noticed and did
        // not close the box.
        EXPECT_EQ(AskAndRestore(console), 0);
        EXPECT_EQ(console.chirps(), 1);
    }
}

TEST(ChooseBox, WithoutTheMouseClicksAreIgnored) {
    RecordingConsole console;
    console.Pause(0.2);
    console.Click(kTop + 4, kB2x + 4);
    console.Pause(0.5);
    console.Key("\r");
    // The click is on the second label and would give 2 with the mouse on. Enter returning 1 shows
    // that it did not move the selection either.
    EXPECT_EQ(Ask(console, "< RETRY >", "< CANCEL >", 0), 1);
    EXPECT_EQ(console.chirps(), 0);
}

}  // namespace
}  // namespace orb::ui
