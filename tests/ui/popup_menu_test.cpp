/*
 * Drives PopUpMenu with scripted keys and clicks and checks the returned choice, the drawn cells,
 * the chirps and the title that is written back. The script is queued on a RecordingConsole before
 * the call, because PopUpMenu returns only once a key or click closes the menu. After the return,
 * seen() still holds the menu as it stood while open, so layout and colours are compared there.
 * Menu supplies the shared box and colours, and MenuAndRestore makes the same call through
 * RunOverPattern. Two tests call PopUpMenu directly because they inspect the changed title.
 */
#include "ui/popup_menu.h"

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

constexpr int kTop = 5, kLeft = 20;
const std::vector<std::string> kItems = {"Settings  ", "Targets   ", "Holidays  ", "List      ",
                                         "Exit      "};
// fg 10 on bg 1, title 14, highlight 14 on 5.
const std::map<char, int> kLegend = {{'N', 0x1A}, {'T', 0x1E}, {'H', 0x5E}, {'#', 8}, {'.', 7}};

int Menu(RecordingConsole& console, int start, const std::vector<std::string>& items = kItems,
         int enabled = 1, int bg = 1) {
    // PopUpMenu writes the centred title back into its argument, so each call starts from a fresh,
    // unpadded copy.
    std::string title = "CONFIG";
    return PopUpMenu(console, title, kTop, kLeft, items, 10, bg, 14, 5, 14, 1, enabled, 1, start);
}

// The choice comes back through RunOverPattern unchanged, so callers compare it just as they do
// the result of Menu.
int MenuAndRestore(RecordingConsole& console, int start) {
    return orb::testing::RunOverPattern(console, [&] { return Menu(console, start); });
}

TEST(PopUpMenu, LayoutWithTheTitleCentredIntoTheCallersVariable) {
    RecordingConsole console;
    console.Pause(0.5);
    console.Key("\x1b");
    // Attribute 7 everywhere lets the attribute map tell untouched cells ('.') from the shadow
    // ('#', attribute 8).
    console.page().Clear(7);
    std::string title = "CONFIG";
    // Three items give a box of seven rows: frame, title, divider, three items and frame. The
    // eighth row compared below holds only the shadow.
    const std::vector<std::string> items(kItems.begin(), kItems.begin() + 3);
    PopUpMenu(console, title, kTop, kLeft, items, 10, 1, 14, 5, 14, 1, 1, 1, 2);
    // w = 10; offset (10 - 6 - 1) / 2 = 1.5 -> 2.
    EXPECT_EQ(title, "  CONFIG  ");
    // clang-format off
    const std::vector<std::string> glyphs = {
        "┌──────────┐  ",
        "│  CONFIG  │  ",
        "╞══════════╡  ",
        "│Settings  │  ",
        "│Targets   │  ",
        "│Holidays  │  ",
        "└──────────┘  ",
        "              ",
    };
    // The shadow lies one row down and two columns right of the box, so the top row ends in two
    // untouched cells and the last row begins with two. The whole title row takes the title
    // colour, padding included.
    const std::vector<std::string> attrs = {
        "NNNNNNNNNNNN..",
        "NTTTTTTTTTTN##",
        "NNNNNNNNNNNN##",
        "NNNNNNNNNNNN##",
        "NHHHHHHHHHHN##",
        "NNNNNNNNNNNN##",
        "NNNNNNNNNNNN##",
        "..############",
    };
    // clang-format on
    EXPECT_EQ(Glyphs(console.seen(), kTop, kLeft, kTop + 7, kLeft + 13), glyphs);
    EXPECT_EQ(Attrs(console.seen(), kTop, kLeft, kTop + 7, kLeft + 13, kLegend), attrs);
}

TEST(PopUpMenu, TitleCentringRoundsHalvesToTheEvenOffset) {
    struct Case {
        std::string title;
        int w;
        std::string centred;
    };
    const std::vector<Case> cases = {
        {"ABCD", 6, "ABCD  "},            // (6 - 4 - 1) / 2 = 0.5 -> 0
        {"AB", 6, "  AB  "},              // 1.5 -> 2
        {"AB", 8, "  AB    "},            // 2.5 -> 2
        {"AB", 12, "    AB      "},       // 4.5 -> 4
        {"AB", 14, "      AB      "},     // 5.5 -> 6
        {"ABC", 6, " ABC  "},             // odd difference: exactly 1
        {"LONG TITLE", 4, "LONG TITLE"},  // wider than the items: kept as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " in " + std::to_string(c.w));
        RecordingConsole console;
        console.Pause(0.2);
        console.Key("\x1b");
        std::string title = c.title;
        // A single item of w characters is what sets the inner width.
        const std::vector<std::string> items = {std::string(static_cast<std::size_t>(c.w), 'x')};
        PopUpMenu(console, title, kTop, kLeft, items, 10, 1, 14, 5, 14, 1, 1, 1, 1);
        EXPECT_EQ(title, c.centred);
        // The compared width is that of the expected title, not of the item, so the ten-character
        // title over a four-character item is checked in full.
        EXPECT_EQ(
            Glyphs(console.seen(), kTop + 1, kLeft + 1, kTop + 1, kLeft + static_cast<int>(c.centred.size())),
            std::vector<std::string>{c.centred});
    }
}

TEST(PopUpMenu, Keys) {
    struct Case {
        int start;
        std::vector<std::string> keys;
        int choice;
        int chirps;
    };
    // Arrow keys arrive as extended key strings, unlike Enter or Escape, which are single
    // characters.
    const std::string down = key::Extended(key::kDown), up = key::Extended(key::kUp);
    const std::vector<Case> cases = {
        {1, {"\r"}, 1, 0},
        {1, {down, down, "\r"}, 3, 0},
        {5, {down, "\r"}, 1, 0},  // wraps to the first
        {1, {up, "\r"}, 5, 0},    // wraps to the last
        {0, {"\r"}, 0, 0},
        {0, {up, "\r"}, 5, 0},
        {0, {down, "\r"}, 1, 0},
        {3, {"\x1b"}, 0, 0},
        {2,
         {"a", "S", "1", " ", "\t", key::Extended(key::kF1), key::Extended(key::kLeft),
          key::Extended(key::kRight), "\r"},
         2,
         8},
    };
    // Start 0 opens with no item current: Enter then returns 0, Up goes to the last item and Down
    // to the first. In the last case eight unused keys chirp once each and leave item 2 current;
    // "S" does not jump to "Settings".
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "start " << c.start << " keys " << ::testing::PrintToString(c.keys));
        RecordingConsole console;
        for (const std::string& k : c.keys) {
            console.Pause(0.2);
            console.Key(k);
        }
        EXPECT_EQ(MenuAndRestore(console, c.start), c.choice);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

// The rows read are the five item rows, kTop + 3 to kTop + 7, over the ten inner columns. In the
// second part Up from item 1 wraps, so the bar must be on the fifth row and gone from the first.
TEST(PopUpMenu, TheHighlightFollowsTheArrowsAndStartZeroShowsNone) {
    RecordingConsole none;
    none.Pause(0.5);
    none.Key("\x1b");
    Menu(none, 0);
    EXPECT_EQ(Attrs(none.seen(), kTop + 3, kLeft + 1, kTop + 7, kLeft + 10, kLegend),
              std::vector<std::string>(5, "NNNNNNNNNN"));

    RecordingConsole moved;
    moved.Pause(0.2);
    moved.Extended(key::kUp);
    // The pause leaves time for the moved bar to be drawn and recorded before Escape closes the
    // menu.
    moved.Pause(0.5);
    moved.Key("\x1b");
    Menu(moved, 1);
    EXPECT_EQ(
        Attrs(moved.seen(), kTop + 3, kLeft + 1, kTop + 7, kLeft + 10, kLegend),
        (std::vector<std::string>{"NNNNNNNNNN", "NNNNNNNNNN", "NNNNNNNNNN", "NNNNNNNNNN", "HHHHHHHHHH"}));
}

TEST(PopUpMenu, ABrightBackgroundIsMaskedOnlyForTheTextDrawnAtOpening) {
    RecordingConsole console;
    console.Pause(0.2);
    console.Extended(key::kDown);
    console.Pause(0.5);
    console.Key("\x1b");
    Menu(console, 1, kItems, 1, 9);
    // Background 9 gives 9 * 16 + 10 = 154. Text drawn at opening keeps only the low three bits of
    // the background, 9 & 7 = 1, which gives 26.
    const int box = 9 * 16 + 10, text = 1 * 16 + 10;
    EXPECT_EQ(console.seen().Attr(kTop, kLeft), box);           // the frame
    EXPECT_EQ(console.seen().Attr(kTop + 2, kLeft), text);      // the divider
    EXPECT_EQ(console.seen().Attr(kTop + 3, kLeft + 1), box);   // item 1, redrawn when the bar left it
    EXPECT_EQ(console.seen().Attr(kTop + 5, kLeft + 1), text);  // item 3, as drawn at opening
}

TEST(PopUpMenu, Mouse) {
    const int item3 = kTop + 5, item5 = kTop + 7, col = kLeft + 4;

    RecordingConsole clicked;  // press and release over item 3
    clicked.Pause(0.2);
    clicked.Click(item3, col);
    EXPECT_EQ(MenuAndRestore(clicked, 1), 3);

    RecordingConsole dragged;  // press over item 3, drag to item 5, release there
    dragged.Pause(0.2);
    dragged.MoveTo(item3, col);
    dragged.Press();
    // The pauses let the menu see the button held over item 3 before the pointer moves on, so the
    // result shows that the place of release decides, not the place of the press.
    dragged.PauseTicks(2);
    dragged.MoveTo(item5, col);
    dragged.PauseTicks(2);
    dragged.Release();
    EXPECT_EQ(MenuAndRestore(dragged, 1), 5);

    RecordingConsole quick;  // press and release arrive together: the release still chooses its item
    quick.Pause(0.2);
    quick.MoveTo(item3, col);
    quick.Press();
    quick.Release();
    EXPECT_EQ(MenuAndRestore(quick, 1), 3);

    RecordingConsole right;  // the right button held anywhere cancels
    right.Pause(0.2);
    right.MoveTo(22, 70);
    right.Press(1);
    EXPECT_EQ(MenuAndRestore(right, 2), 0);
    EXPECT_EQ(right.chirps(), 0);
}

// Enter returning 2, the starting item, shows that the click neither closed the menu nor moved the
// bar. The cell beside item 1 is on a valid row, so the column has to be tested as well.
TEST(PopUpMenu, StrayClicksChirpAndKeepTheMenuOpen) {
    const std::vector<std::pair<int, int>> cells = {
        {kTop + 1, kLeft + 4},  // the title
        {kTop + 2, kLeft + 4},  // the divider
        {kTop + 3, kLeft},      // the frame beside item 1
        {kTop + 8, kLeft + 4},  // the bottom frame
        {20, 70},               // outside the box
    };
    for (const auto& [row, col] : cells) {
        SCOPED_TRACE(::testing::Message() << "click at " << row << "," << col);
        RecordingConsole console;
        console.Pause(0.2);
        console.Click(row, col);
        // Enter must come after the button is released; otherwise it could close the menu before
        // the click is judged.
        console.Pause(0.5);
        console.Key("\r");
        EXPECT_EQ(MenuAndRestore(console, 2), 2);
        EXPECT_EQ(console.chirps(), 1);
    }
}

TEST(PopUpMenu, WithoutTheMouseClicksAreIgnored) {
    RecordingConsole console;
    console.Pause(0.2);
    console.Click(kTop + 5, kLeft + 4);
    console.Pause(0.5);
    console.Key("\r");
    // With the mouse enabled this click on item 3 would return 3. Here Enter still finds item 1
    // current.
    EXPECT_EQ(Menu(console, 1, kItems, 0), 1);
    EXPECT_EQ(console.chirps(), 0);
}

}  // namespace
}  // namespace orb::ui
