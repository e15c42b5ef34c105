/*
 * Runs ScrollMenu over lists of 40, 30 and 3 entries and checks its choice, window position,
 * scroll bar and chirps. A test queues keys and mouse actions, calls Settle to mark a moment,
 * queues the input that closes the menu and only then calls Menu::Run. Afterwards Seen(moment)
 * gives the page as it was at that moment, although the menu has already closed. HighlightedRow,
 * HighlightedEntry and EntryOnRow read the bar and the window back from such a page. The order
 * matters: a moment marked after the closing key would not show the menu.
 */
#include "ui/scroll_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/held_button.h"
#include "tests/support/key_names.h"
#include "tests/support/page_region.h"
#include "tests/support/recording_console.h"
#include "tests/support/restore_check.h"

namespace orb::ui {
namespace {

using orb::testing::Attrs;
using orb::testing::Glyphs;
using orb::testing::RecordingConsole;
using namespace orb::testing::keys;

// The holiday list's placing and colours: box 5..20 x 20..31 for 12 rows of 10-character entries.
constexpr int kTop = 5, kLeft = 20, kRight = 31, kBottom = 20;
// The title and divider take the two rows below the top frame, so the entries fill rows 8 to 19.
// In the right frame column, row 8 is the up arrow, rows 9 to 18 are the track and row 19 is the
// down arrow.
constexpr int kFirstRow = kTop + 3, kLastRow = kBottom - 1;
// The thumb is the track attribute with foreground and background swapped: 0x5D becomes 0xD5.
constexpr int kHighlight = 0x4E, kTrack = 0x5D, kThumb = 0xD5;
const std::map<char, int> kLegend = {{'N', 0x1B},   {'T', 0x1C}, {'H', kHighlight}, {'S', kTrack},
                                     {'M', kThumb}, {'#', 8},    {'.', 7}};

// Numbers below 10 get a leading zero, so up to 99 each entry is exactly ten characters: "Entry 07
// ". EntryOnRow depends on the two digits being in a fixed place.
std::vector<std::string> Entries(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
        items.push_back("Entry " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "  ");
    }
    return items;
}

// ScrollMenu writes the centred title and the possibly reduced row count back into title and
// visRows. Tests read them after Run, and use a new Menu for each case so that no change carries
// over.
struct Menu {
    std::vector<std::string> items = Entries(40);
    std::string title = "List";
    int visRows = 12;
    int enabled = 1;

    int Run(RecordingConsole& console) {
        return ScrollMenu(console, title, kTop, kLeft, visRows, items, 11, 1, 14, 4, 13, 5, 12, 1, enabled,
                          1);
    }
};

// The entry number shown on a row of the window.
int EntryOnRow(const TextPage& page, int row) {
    // "Entry " fills columns kLeft + 1 to kLeft + 6, so the digits start at kLeft + 7. std::stoi
    // throws if the row shows no number, so the row must hold an entry.
    return std::stoi(page.Text(row, kLeft + 7, 2));
}

// Finds the bar by the attribute of the first text column and returns 0 when no row has it.
// HighlightedEntry needs a page on which the bar is shown.
int HighlightedRow(const TextPage& page) {
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        if (page.Attr(row, kLeft + 1) == kHighlight) return row;
    }
    return 0;
}

int HighlightedEntry(const TextPage& page) {
    return EntryOnRow(page, HighlightedRow(page));
}

TEST(ScrollMenu, LayoutWithScrollBarAndTheTitleCentredIntoTheCallersVariable) {
    RecordingConsole console;
    console.page().Clear(7);
    const double opened = console.Settle();
    console.Key(kEscape);
    Menu menu;
    EXPECT_EQ(menu.Run(console), 0);
    EXPECT_EQ(menu.title, "  List    ");  // offset (10 - 4 - 1) / 2 = 2.5 -> 2
    EXPECT_EQ(menu.visRows, 12);

    const TextPage& page = console.Seen(opened).page;
    std::vector<std::string> glyphs = {"╒══════════╕  ", "│  List    │  ", "╞══════════╡  ",
                                       "│Entry 01  ↑  "};
    std::vector<std::string> attrs = {"NNNNNNNNNNNN..", "NTTTTTTTTTTN##", "NNNNNNNNNNNN##", "NHHHHHHHHHHS##"};
    // Entries 2 to 11 stand beside the track. With entry 1 of 40 current the thumb is at nearest(9
    // + 1 * 9 / 40) = 9, the row of entry 2.
    for (int i = 2; i <= 11; ++i) {
        glyphs.push_back("│Entry " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "  ░  ");
        attrs.push_back(i == 2 ? "NNNNNNNNNNNM##" : "NNNNNNNNNNNS##");
    }
    glyphs.insert(glyphs.end(), {"│Entry 12  ↓  ", "╘══════════╛  ", "              "});
    attrs.insert(attrs.end(), {"NNNNNNNNNNNS##", "NNNNNNNNNNNN##", "..############"});
    EXPECT_EQ(Glyphs(page, kTop, kLeft, kBottom + 1, kRight + 2), glyphs);
    EXPECT_EQ(Attrs(page, kTop, kLeft, kBottom + 1, kRight + 2, kLegend), attrs);
}

TEST(ScrollMenu, PutsTheScreenBackAndLeavesTheMouseCursorShown) {
    RecordingConsole console;
    console.Keys({kPgDn, kDown, kEnter});
    Menu menu;
    // Page Down moves from 1 to 13 and Down to 14, so the run also covers restoring the screen
    // after the window has scrolled.
    EXPECT_EQ(orb::testing::RunOverPattern(console, [&] { return menu.Run(console); }), 14);
}

// firstShown is the entry on the window's top row. The track test reuses this struct and puts the
// pressed screen row, as text, in keys.
struct MoveCase {
    std::vector<std::string> keys;
    int choice;
    int firstShown;
};

TEST(ScrollMenu, KeysMoveTheHighlightAndScrollTheWindow) {
    const std::vector<std::string> down11(11, kDown);
    std::vector<std::string> down12(12, kDown);
    // The bar stops at both ends instead of wrapping. A page is 12 entries and the last window
    // starts at 40 - 12 + 1 = 29. End, Up, Page Up goes 40, 39, 27 while the window moves from 29
    // to 17; four Page Downs go 13, 25, 37 and then stop at 40.
    const std::vector<MoveCase> cases = {
        {down11, 12, 1},  // the window holds until the highlight reaches its last row
        {down12, 13, 2},
        {{kEnd}, 40, 29},
        {{kEnd, kDown}, 40, 29},
        {{kEnd, kHome}, 1, 1},
        {{kUp}, 1, 1},
        {{kPgDn}, 13, 13},
        {{kPgDn, kPgUp}, 1, 1},
        {{kPgDn, kPgDn, kPgDn, kPgDn}, 40, 29},
        {{kEnd, kUp, kPgUp}, 27, 17},
        {{kEnd, kPgUp, kPgUp, kPgUp, kPgUp}, 1, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.keys.size()) + " keys ending in scan code " +
                     std::to_string(static_cast<unsigned char>(c.keys.back().back())));
        RecordingConsole console;
        console.Keys(c.keys);
        // The moment is taken between the moves and Enter, so the page shows the scrolled window
        // before the menu closes.
        const double moved = console.Settle();
        console.Key(kEnter);
        Menu menu;
        EXPECT_EQ(menu.Run(console), c.choice);
        const TextPage& page = console.Seen(moved).page;
        EXPECT_EQ(EntryOnRow(page, kFirstRow), c.firstShown);
        EXPECT_EQ(EntryOnRow(page, kLastRow), c.firstShown + 11);
        EXPECT_EQ(HighlightedEntry(page), c.choice);
        EXPECT_EQ(console.chirps(), 0);
    }
}

// The thumb follows the highlight: row nearest(9 + choice * 9 / count), halves to the even row.
TEST(ScrollMenu, TheThumbFollowsTheHighlightDownToTheLastTrackRow) {
    const std::vector<std::pair<int, int>> cases = {{1, 9}, {5, 10}, {15, 14}, {25, 16}, {27, 17}, {30, 18}};
    for (const auto& [choice, thumbRow] : cases) {
        SCOPED_TRACE("choice " + std::to_string(choice));
        RecordingConsole console;
        // The menu opens on entry 1, so choice - 1 steps down reach the wanted entry. For choice 1
        // the list of keys is empty.
        console.Keys(std::vector<std::string>(static_cast<std::size_t>(choice - 1), kDown));
        const double moved = console.Settle();
        console.Key(kEscape);
        Menu menu;
        menu.items = Entries(30);
        menu.Run(console);
        const TextPage& page = console.Seen(moved).page;
        // Walking the whole track also proves that the thumb's earlier row was painted back to the
        // track colour.
        for (int row = kTop + 4; row <= kBottom - 2; ++row) {
            EXPECT_EQ(page.Attr(row, kRight), row == thumbRow ? kThumb : kTrack) << "row " << row;
        }
    }
}

// Row 12 gives 3 * 40 / 9 + 1 = 14.33, so entry 14 heads the window. Row 17 gives 36.56, so entry
// 37, but the window cannot start after 29. Row 18 gives 41, which is held to 40.
TEST(ScrollMenu, APressOnTheTrackJumpsThere) {
    // target = nearest((row - 9) * 40 / 9 + 1), the window starting at it where it can.
    const std::vector<MoveCase> cases = {
        {{"9"}, 1, 1}, {{"12"}, 14, 14}, {{"13"}, 19, 19}, {{"17"}, 37, 29}, {{"18"}, 40, 29}};
    for (const MoveCase& c : cases) {
        const int row = std::stoi(c.keys[0]);
        SCOPED_TRACE("track row " + std::to_string(row));
        RecordingConsole console;
        console.MoveTo(row, kRight);
        console.Settle(0.2);  // the menu forgets presses made before it opened
        console.Click(row, kRight);
        const double jumped = console.Settle();
        console.Key(kEnter);
        Menu menu;
        EXPECT_EQ(menu.Run(console), c.choice);
        EXPECT_EQ(EntryOnRow(console.Seen(jumped).page, kFirstRow), c.firstShown);
        EXPECT_EQ(console.chirps(), 0);  // a release on the scroll bar is no stray click
    }
}

// End makes entry 40 current, and the click is released before the half-second repeat delay ends,
// so it makes one step only, to 39.
TEST(ScrollMenu, AClickOnTheUpArrowStepsBackOnce) {
    RecordingConsole console;
    console.Key(kEnd);
    console.Settle();
    console.Click(kFirstRow, kRight);
    console.Settle();
    console.Key(kEnter);
    Menu menu;
    EXPECT_EQ(menu.Run(console), 39);
}

// Held on the down arrow the bar steps at once, waits half a second, then steps on every pass
// (one a timer tick) until the last entry, where it stays.
TEST(ScrollMenu, AHeldDownArrowStepsOncePausesThenRepeatsToTheEnd) {
    RecordingConsole console;
    // Reaching entry 40 takes 39 steps: one at once, then 38 at about 18 a second after the
    // half-second pause, some 2.6 seconds in all. The rest of the four seconds shows that the bar
    // stays at the end.
    const orb::testing::Hold hold = orb::testing::HoldButton(console, kLastRow, kRight, 4.0);
    console.Key(kEnter);
    Menu menu;
    EXPECT_EQ(menu.Run(console), 40);

    orb::testing::ExpectStepPauseRepeat(console, hold, HighlightedEntry, 0.5, 40);
}

TEST(ScrollMenu, MouseChoosesWithAClickOnAnEntryAndCancelsWithTheRightButton) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they use only
        // their argument and constants.
        void (*script)(RecordingConsole&);
        int choice;
        int chirps;
    };
    const std::vector<Case> cases = {
        {"click on the fifth row", [](RecordingConsole& c) { c.Click(kFirstRow + 4, 25); }, 5, 0},
        {"press on entry 2, release on entry 4",
         [](RecordingConsole& c) {
             c.MoveTo(kFirstRow + 1, 25);
             c.Press();
             c.PauseTicks(2);
             c.MoveTo(kFirstRow + 3, 25);
             c.PauseTicks(2);
             c.Release();
         },
         4, 0},
        {"right click", [](RecordingConsole& c) { c.Click(2, 2, 1); }, 0, 0},
        {"left click outside the box",
         [](RecordingConsole& c) {
             c.Click(2, 2);
             c.Settle();
             c.Key(kEscape);
         },
         0, 1},
        {"click on the title row",
         [](RecordingConsole& c) {
             c.Click(kTop + 1, 25);
             c.Settle();
             c.Key(kEnter);
         },
         1, 1},
        {"a letter, a digit and F1, then Enter",
         [](RecordingConsole& c) {
             c.Type("a1");
             c.Extended(key::kF1);
             c.Key(kEnter);
         },
         1, 3},
    };
    // A case without a closing key ends by its own click. Where a click or key only chirps, the
    // script adds Escape or Enter, and the choice then shows that the current entry did not move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConsole console;
        c.script(console);
        Menu menu;
        EXPECT_EQ(menu.Run(console), c.choice);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

TEST(ScrollMenu, ShortListsShrinkTheWindowAndGoWithoutScrollBar) {
    RecordingConsole console;
    console.page().Clear(7);
    const double opened = console.Settle();
    // The third Down has nowhere to go, so Enter still chooses entry 3.
    console.Keys({kDown, kDown, kDown, kEnter});
    Menu menu;
    menu.items = Entries(3);
    EXPECT_EQ(menu.Run(console), 3);
    EXPECT_EQ(menu.visRows, 3);
    // Twelve rows were asked for but the box closes after three, and the right frame is a plain
    // line where the scroll bar would be.
    const std::vector<std::string> glyphs = {"╒══════════╕", "│  List    │", "╞══════════╡", "│Entry 01  │",
                                             "│Entry 02  │", "│Entry 03  │", "╘══════════╛"};
    EXPECT_EQ(Glyphs(console.Seen(opened).page, kTop, kLeft, kTop + 6, kRight), glyphs);
}

TEST(ScrollMenu, WithoutAMouseArrowsInTheFrameMarkHiddenEntries) {
    // The mouse is missing from the console and also switched off in the menu below, so the menu
    // has to show hidden entries without a scroll bar.
    RecordingConsole console(false);
    const double opened = console.Settle();
    console.Key(kPgDn);
    const double paged = console.Settle();
    console.Key(kHome);
    const double home = console.Settle();
    console.Key(kEnd);
    const double end = console.Settle();
    console.Key(kEnter);
    Menu menu;
    menu.enabled = 0;
    EXPECT_EQ(menu.Run(console), 40);

    // Marks at column nearest(20 + 11 / 2 - 1) = 24; the right frame carries no scroll bar.
    const std::vector<std::tuple<double, std::string, std::string>> cases = {
        {opened, "═══", " ▼ "}, {paged, " ▲ ", " ▼ "}, {home, "═══", " ▼ "}, {end, " ▲ ", "═══"}};
    // A mark appears only on a side with hidden entries: the opening window 1 to 12 has them
    // below, 13 to 24 on both sides and 29 to 40 above.
    for (const auto& [at, above, below] : cases) {
        const TextPage& page = console.Seen(at).page;
        EXPECT_EQ(Glyphs(page, kTop + 2, 24, kTop + 2, 26), std::vector<std::string>{above});
        EXPECT_EQ(Glyphs(page, kBottom, 24, kBottom, 26), std::vector<std::string>{below});
        // Character 179 is the single vertical line of code page 437, so this checks that the
        // right frame is unbroken beside the entries.
        for (int row = kFirstRow; row <= kLastRow; ++row) EXPECT_EQ(page.Char(row, kRight), 179);
    }
}

}  // namespace
}  // namespace orb::ui
