/*
 * Runs ScrollTag, a scrolling list with tags above an OK and a Cancel line, and checks the tags
 * left in the caller's vector, the returned count, the chirps and the drawn page. Input is queued
 * before TagList::Run, since the call ends only when a scripted key or click closes the box. Tests
 * mark moments with Settle and read those pages back through Seen, EntryOnRow and
 * HighlightedEntry. Others simply let Enter tag the current entry, so the tag reveals where the
 * bar stood. The usual ending is Tab to OK, then Enter; Cancel and Escape clear the tags.
 */
#include "ui/scroll_tag.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/utilities.h"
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

// The target-file editor's placing and colours, with 12-character entries: box 5..21 x 26..39.
constexpr int kTop = 5, kLeft = 26, kRight = 39, kBottom = 21;
// The ten list rows are 8 to 17, a second divider is on row 18, and the button lines are on rows
// 19 and 20 above the bottom frame.
constexpr int kFirstRow = kTop + 3, kLastRow = kTop + 12, kOkRow = kBottom - 2, kCancelRow = kBottom - 1;
constexpr int kHighlight = 0x31;
const std::map<char, int> kLegend = {{'N', 0x1A}, {'T', 0x1E}, {'H', kHighlight}, {'S', 0x5E},
                                     {'M', 0xE5}, {'#', 8},    {'.', 7}};

const std::string kSpace = " ";

// Entry 4 begins with a lower-case t and entry 17 with blanks and a T.
const std::vector<std::string> kNames = {"Apple",  "Banana",      "Cherry",    " tomato",  "Date",
                                         "Elder",  "Fig",         "Grape",     "Honeydew", "Kiwi",
                                         "Lemon",  "Mango",       "Nectarine", "Orange",   "Papaya",
                                         "Quince", "  Tangerine", "Ugli",      "Vanilla",  "Watermelon"};

// Padding to 12 characters gives each entry the full inner width, which the expected layouts and
// EntryNamed both count on.
std::vector<std::string> Entries(std::size_t count = kNames.size()) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < count; ++i) items.push_back(PadRight(kNames[i], 12));
    return items;
}

// tags is both input and output: it holds one int per entry, preset tags are shown at opening, and
// ScrollTag changes it in place. Its length is set apart from items, so a test that shortens the
// list sets tags itself.
struct TagList {
    std::vector<std::string> items = Entries();
    std::vector<int> tags = std::vector<int>(20, 0);
    int enabled = 1;

    int Run(RecordingConsole& console) {
        return ScrollTag(console, "Pick", kTop, kLeft, 10, items, 10, 1, 1, 3, 14, 5, 14, 1, enabled, 1,
                         tags);
    }
    // Gives the 1-based numbers of the tagged entries, in order. Only the value 1 counts as a tag.
    std::vector<int> Tagged() const {
        std::vector<int> entries;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (tags[i] == 1) entries.push_back(static_cast<int>(i) + 1);
        }
        return entries;
    }
};

// A tag mark replaces the entry's first character, so "Cherry" is shown as "►herry". The
// comparison therefore starts at the second character, and kNames must stay distinct without their
// first ones. A row that matches no name, such as an empty one, gives 0.
int EntryNamed(const std::string& shown) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (PadRight(kNames[i], 12).substr(1) == shown.substr(1)) return static_cast<int>(i) + 1;
    }
    return 0;
}

int EntryOnRow(const TextPage& page, int row) {
    return EntryNamed(page.Text(row, kLeft + 1, 12));
}

// The entry under the highlight bar, 0 when the bar is not on the list.
int HighlightedEntry(const TextPage& page) {
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        // kLeft + 2 is the entry's second character, next to the column where the tag mark goes.
        if (page.Attr(row, kLeft + 2) == kHighlight) return EntryOnRow(page, row);
    }
    return 0;
}

TEST(ScrollTag, LayoutShowsEarlierTagsAndEscapeClearsThemAll) {
    RecordingConsole console;
    console.page().Clear(7);
    const double opened = console.Settle();
    console.Key(kEscape);
    TagList list;
    // Indexes 2 and 6 are entries 3 and 7, the "►herry" and "►ig" rows below. Escape must clear
    // even these tags, which were set before the box opened.
    list.tags[2] = list.tags[6] = 1;
    EXPECT_EQ(list.Run(console), 0);
    EXPECT_EQ(list.tags, std::vector<int>(20, 0));

    // Title at nearest(26 + 6 - 2 + 0.5) = 30; "<OK>" at offset nearest(6 - 1.5) = 4 and
    // "<Cancel>" at nearest(6 - 3.5) = 2, halves to the even side.
    const std::vector<std::string> glyphs = {
        "┌────────────┐  ", "│   Pick     │  ", "╞════════════╡  ", "│Apple       ↑  ", "│Banana      ░  ",
        "│►herry      ░  ", "│ tomato     ░  ", "│Date        ░  ", "│Elder       ░  ", "│►ig         ░  ",
        "│Grape       ░  ", "│Honeydew    ░  ", "│Kiwi        ↓  ", "├────────────┤  ", "│    <OK>    │  ",
        "│  <Cancel>  │  ", "└────────────┘  ", "                "};
    // Only the four letters of the title take the title colour, while the bar covers the full
    // entry width. The thumb starts on the first track row, beside the second entry.
    const std::vector<std::string> attrs = {
        "NNNNNNNNNNNNNN..", "NNNNTTTTNNNNNN##", "NNNNNNNNNNNNNN##", "NHHHHHHHHHHHHS##", "NNNNNNNNNNNNNM##",
        "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##",
        "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNS##", "NNNNNNNNNNNNNN##", "NNNNNNNNNNNNNN##",
        "NNNNNNNNNNNNNN##", "NNNNNNNNNNNNNN##", "..##############"};
    const TextPage& page = console.Seen(opened).page;
    EXPECT_EQ(Glyphs(page, kTop, kLeft, kBottom + 1, kRight + 2), glyphs);
    EXPECT_EQ(Attrs(page, kTop, kLeft, kBottom + 1, kRight + 2, kLegend), attrs);
}

TEST(ScrollTag, PutsTheScreenBackAndLeavesTheMouseCursorShown) {
    RecordingConsole console;
    // Enter tags entry 1, Tab goes to OK and the second Enter closes the box, so the count
    // returned is 1.
    console.Keys({kEnter, kTab, kEnter});
    TagList list;
    EXPECT_EQ(orb::testing::RunOverPattern(console, [&] { return list.Run(console); }), 1);
}

struct KeyCase {
    std::vector<std::string> keys;
    std::vector<int> tagged;
    int chirps = 0;
};

TEST(ScrollTag, KeysTagMoveAndClose) {
    std::vector<int> all(20);
    for (int i = 0; i < 20; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    // Twenty-five Downs on twenty entries show that the bar stops at the last one instead of
    // wrapping round to the first.
    std::vector<std::string> down25(25, kDown);
    down25.insert(down25.end(), {kEnter, kTab, kEnter});
    // Enter toggles the current entry and then moves down, which is why Up is needed before a
    // second Enter can untag the same one. Page Down moves by a fifth of the list, 20 / 5 = 4, so
    // from 1 to 5; Page Up from 3 stops at 1. Space tags the whole list, and a second Space untags
    // it.
    const std::vector<KeyCase> cases = {
        {{kEnter, kEnter, kTab, kEnter}, {1, 2}},   // Enter tags and moves on
        {{kEnter, kUp, kEnter, kTab, kEnter}, {}},  // a second Enter untags
        {{kSpace, kTab, kEnter}, all},
        {{kSpace, kSpace, kTab, kEnter}, {}},
        {{kPgDn, kEnter, kTab, kEnter}, {5}},  // 1 + 20 / 5
        {{kDown, kDown, kPgUp, kEnter, kTab, kEnter}, {1}},
        {{kEnd, kEnter, kTab, kEnter}, {20}},
        {{kEnd, kHome, kEnter, kTab, kEnter}, {1}},
        {{kUp, kEnter, kTab, kEnter}, {1}},
        {down25, {20}},
        {{"t", kEnter, kTab, kEnter}, {17}},  // " tomato" starts with a lower-case t
        {{"f", kEnter, kTab, kEnter}, {7}},
        {{"z", kEnter, kTab, kEnter}, {1}},               // no entry with Z: nothing happens, nothing sounds
        {{kEnter, kShiftTab, kShiftTab, kEnter}, {1}},    // Shift-Tab twice: from the list to Cancel, then OK
        {{kEnter, kTab, kTab, kEnter}, {}},               // Cancel clears
        {{kTab, kTab, kTab, kEnter, kTab, kEnter}, {1}},  // Tab wraps back to the list
        {{kTab, kSpace, kDown, kShiftTab, kEnter, kTab, kEnter}, {1}},  // the list ignores keys without focus
        {{kF1, kTab, kF1, kEnter}, {}, 1},                              // F1 chirps on the list only
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const KeyCase& c = cases[n];
        SCOPED_TRACE("case " + std::to_string(n));
        RecordingConsole console;
        console.Keys(c.keys);
        TagList list;
        // The return value is the number of tagged entries, so it is 0 both after Cancel and after
        // OK with nothing tagged.
        EXPECT_EQ(list.Run(console), static_cast<int>(c.tagged.size()));
        EXPECT_EQ(list.Tagged(), c.tagged);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

// The typed letter may be in either case. The found entry goes to the top of the window unless
// fewer than ten entries would follow from there: the last window starts at 20 - 10 + 1 = 11, so
// entry 17 is current on the seventh row.
TEST(ScrollTag, AFirstLetterBringsItsEntryToTheTopOfTheWindow) {
    const std::vector<std::tuple<std::string, int, int>> cases = {
        {"f", 7, 7},    // Fig at the top
        {"t", 11, 17},  // Tangerine lies among the last ten: the window shows 11 to 20
        {"W", 11, 20},
    };
    for (const auto& [letter, firstShown, current] : cases) {
        SCOPED_TRACE(letter);
        RecordingConsole console;
        console.Key(letter);
        const double jumped = console.Settle();
        // Escape would clear tags, but here only the page recorded before it is examined.
        console.Key(kEscape);
        TagList list;
        list.Run(console);
        const TextPage& page = console.Seen(jumped).page;
        EXPECT_EQ(EntryOnRow(page, kFirstRow), firstShown);
        EXPECT_EQ(EntryOnRow(page, kLastRow), firstShown + 9);
        EXPECT_EQ(HighlightedEntry(page), current);
    }
}

// One script visits the three focus places in turn: Tab from the list to OK, Shift-Tab back to the
// list, and Shift-Tab again round to Cancel.
TEST(ScrollTag, TheFocusMovesBetweenTheListAndTheTwoButtonLines) {
    RecordingConsole console;
    console.Key(kTab);
    const double onOk = console.Settle();
    console.Key(kShiftTab);
    const double onList = console.Settle();
    console.Key(kShiftTab);
    const double onCancel = console.Settle();
    console.Key(kEscape);
    TagList list;
    list.Run(console);

    // Each tuple holds the moment, the highlighted entry and the attributes of the OK and Cancel
    // lines. Exactly one of the three places has the highlight at a time, and the list loses its
    // bar while a button has the focus.
    const std::vector<std::tuple<double, int, int, int>> cases = {
        {onOk, 0, kHighlight, 0x1A}, {onList, 1, 0x1A, 0x1A}, {onCancel, 0, 0x1A, kHighlight}};
    for (const auto& [at, barOn, okAttr, cancelAttr] : cases) {
        const TextPage& page = console.Seen(at).page;
        EXPECT_EQ(HighlightedEntry(page), barOn);
        // The columns between the frames are all checked, because the highlight fills the whole
        // button line and not just the label.
        for (int col = kLeft + 1; col < kRight; ++col) {
            EXPECT_EQ(page.Attr(kOkRow, col), okAttr);
            EXPECT_EQ(page.Attr(kCancelRow, col), cancelAttr);
        }
    }
}

// Held on the down arrow the bar steps at once, waits half a second, then steps on every pass
// (one a timer tick) until the last entry. The release over the scroll-bar column chirps.
TEST(ScrollTag, AHeldDownArrowStepsOncePausesThenRepeatsToTheEnd) {
    RecordingConsole console;
    // Entry 20 is 19 steps away: one at once, then 18 at about 18 a second after the half-second
    // pause. That takes about 1.5 seconds, so a hold of 3 seconds also shows the bar waiting at
    // the end.
    const orb::testing::Hold hold = orb::testing::HoldButton(console, kLastRow, kRight, 3.0);
    console.Keys({kEnter, kTab, kEnter});
    TagList list;
    EXPECT_EQ(list.Run(console), 1);
    // The Enter queued after the hold tags the current entry, so a tag on 20 confirms where the
    // bar ended.
    EXPECT_EQ(list.Tagged(), std::vector<int>{20});
    EXPECT_EQ(console.chirps(), 1);

    // Half a second from the last pass before the press, which is at most a tick earlier.
    orb::testing::ExpectStepPauseRepeat(console, hold, HighlightedEntry, 0.5 - 1 / kTicksPerSecond, 20);
}

TEST(ScrollTag, APressOnTheTrackMovesTheBarThere) {
    // nearest((row - 9) * 20 / 7 + 1): row 9 entry 1, row 12 nearest(9.57) = 10, row 16 entry 21 -> 20.
    const std::vector<std::pair<int, int>> cases = {{9, 1}, {12, 10}, {16, 20}};
    for (const auto& [row, current] : cases) {
        SCOPED_TRACE("track row " + std::to_string(row));
        RecordingConsole console;
        console.MoveTo(row, kRight);
        // The pointer is already on the track when the box opens, and the press comes a little
        // later, so it is not taken as made before opening.
        console.Settle(0.2);
        console.Click(row, kRight);
        console.Settle();
        console.Keys({kEnter, kTab, kEnter});
        TagList list;
        list.Run(console);
        EXPECT_EQ(list.Tagged(), std::vector<int>{current});
    }
}

// script queues everything up to the closing input, and tagged is the full expected list,
// including the entry that the test tags beforehand.
struct MouseCase {
    const char* what;
    std::function<void(RecordingConsole&)> script;
    std::vector<int> tagged;
    int chirps;
};

TEST(ScrollTag, MouseClicksTagEntriesAndPressTheButtons) {
    const std::vector<MouseCase> cases = {
        {"click on the third entry, then on OK",
         [](RecordingConsole& c) {
             c.Click(kFirstRow + 2, 30);
             c.Settle();
             // The label "<OK>" starts at column 31, so column 30 is a blank beside it. The click
             // still counts, as the whole line acts as the button.
             c.Click(kOkRow, 30);
         },
         {3, 7},
         0},
        {"click on a tagged entry untags it",
         [](RecordingConsole& c) {
             c.Click(kFirstRow + 6, 30);
             c.Settle();
             c.Click(kOkRow, 30);
         },
         {},
         0},
        {"click on Cancel", [](RecordingConsole& c) { c.Click(kCancelRow, 30); }, {}, 0},
        {"left click with the right button held tags all",
         [](RecordingConsole& c) {
             // The right button goes down first and is held for two ticks, so the box sees it held
             // when the left press arrives. Entry 7 is tagged already and stays tagged: the action
             // sets all tags and does not toggle them.
             c.MoveTo(kFirstRow + 2, 30);
             c.Press(1);
             c.PauseTicks(2);
             c.Press(0);
             c.PauseTicks(2);
             c.Release(0);
             c.Release(1);
             c.Settle();
             c.Click(kOkRow, 30);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         0},
        {"stray click outside the box chirps",
         [](RecordingConsole& c) {
             c.Click(2, 2);
             c.Settle();
             // The box must still be open after the chirp. OK is then reached by keyboard, and
             // entry 7 keeps its tag.
             c.Key(kTab);
             c.Key(kEnter);
         },
         {7},
         1},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConsole console;
        c.script(console);
        TagList list;
        // Entry 7 starts out tagged in each case, so the expected lists show whether an action
        // keeps, removes or adds to an existing tag.
        list.tags[6] = 1;
        EXPECT_EQ(list.Run(console), static_cast<int>(c.tagged.size()));
        EXPECT_EQ(list.Tagged(), c.tagged);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

// Rows below the last entry of a short list hold nothing: a click there moves nothing, tags
// nothing and chirps, and no element past the list is ever touched.
TEST(ScrollTag, AShortListKeepsToItsEntries) {
    RecordingConsole console;
    console.Key(kDown);
    console.Settle();
    // Five entries fill rows 8 to 12, so row 15 is inside the list area but holds no entry.
    console.Click(kFirstRow + 7, 30);
    const double clicked = console.Settle();
    // Enter tags only entry 2. Space then finds a mixture and tags all five, rather than flipping
    // each one.
    console.Keys({kEnter, kSpace, kTab, kEnter});
    TagList list;
    list.items = Entries(5);
    // The sixth element lies past the five entries and holds 7, a value that neither tagging nor
    // clearing would leave there, so any write beyond the list shows up.
    list.tags = {0, 0, 0, 0, 0, 7};
    EXPECT_EQ(list.Run(console), 5);
    EXPECT_EQ(list.tags, (std::vector<int>{1, 1, 1, 1, 1, 7}));
    EXPECT_EQ(console.chirps(), 1);
    EXPECT_EQ(HighlightedEntry(console.Seen(clicked).page), 2);
}

TEST(ScrollTag, WithoutAMouseArrowsInTheDividersMarkHiddenEntries) {
    RecordingConsole console(false);
    const double opened = console.Settle();
    console.Key(kEnd);
    const double end = console.Settle();
    console.Key(kEscape);
    TagList list;
    list.enabled = 0;
    list.Run(console);

    // Marks at column 26 + floor(12 / 2 - 0.5) = 31; the right frame carries no scroll bar.
    const std::vector<std::tuple<double, std::string, std::string>> cases = {{opened, "═══", " ▼ "},
                                                                             {end, " ▲ ", "───"}};
    // At opening entries are hidden only below, and after End only above. An unmarked divider
    // shows its own line: double under the title, single above the buttons.
    for (const auto& [at, above, below] : cases) {
        const TextPage& page = console.Seen(at).page;
        EXPECT_EQ(Glyphs(page, kTop + 2, 31, kTop + 2, 33), std::vector<std::string>{above});
        EXPECT_EQ(Glyphs(page, kBottom - 3, 31, kBottom - 3, 33), std::vector<std::string>{below});
        for (int row = kFirstRow; row <= kLastRow; ++row) EXPECT_EQ(page.Char(row, kRight), 179);
    }
}

}  // namespace
}  // namespace orb::ui
