/*
 * Checks how text, boxes and scrolling change the cells of a text page, where rows and columns
 * count from 1. Most tests draw on a page of dots and read back a region wider than the drawing,
 * so that stray writes show as well as missing ones. Characters and attributes are compared
 * separately, the attributes as letters through kLegend.
 */
#include "ui/text_page.h"

#include <gtest/gtest.h>

#include "tests/support/page_region.h"

namespace orb::ui {
namespace {

using orb::testing::Attrs;
using orb::testing::Glyphs;

// A page of dots in attribute 7, so every cell a box touches shows.
TextPage DottedPage() {
    TextPage page;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) page.SetCell(row, col, '.', 7);
    }
    return page;
}

// Letters for the attribute pictures: a dot for an untouched cell, b for the box colour the tests
// pass, s for the shadow.
const std::map<char, int> kLegend = {{'.', 7}, {'b', 0x1E}, {'s', 8}};

TEST(PrintAt, WritesOneCellPerCharacterAndWrapsPastColumn80) {
    TextPage page = DottedPage();
    // Columns 78 to 80 take ABC; D and E go on at row 4, column 1, with the same attribute.
    PrintAt(page, "ABCDE", 3, 78, 0x1F);
    EXPECT_EQ(page.Text(3, 76, 5), "..ABC");
    EXPECT_EQ(page.Text(4, 1, 3), "DE.");
    EXPECT_EQ(page.Attr(3, 78), 0x1F);
    EXPECT_EQ(page.Attr(4, 2), 0x1F);
    EXPECT_EQ(page.Attr(4, 3), 7);
}

TEST(PrintAt, DrawsControlCodesAsGlyphsAndUsesTheLowByteOfTheAttribute) {
    TextPage page = DottedPage();
    // The explicit length keeps the zero byte, which would otherwise end the string. Unlike
    // Console::Print, PrintAt must not ring, return or start a new line on these codes. Of 0x12E
    // only 0x2E is stored.
    PrintAt(page, std::string("\x07\x0d\x0a\0", 4), 1, 1, 0x12E);
    EXPECT_EQ(page.Text(1, 1, 5), std::string("\x07\x0d\x0a\0.", 5));
    EXPECT_EQ(page.Attr(1, 4), 0x2E);
}

TEST(PrintAt, EmptyTextAndTextPastThePageChangeNothingOutside) {
    TextPage page = DottedPage();
    // A copy of the bytes, so the later comparison sees a change in any cell.
    const auto before = page.bytes();
    PrintAt(page, "", 5, 5, 0x1F);
    EXPECT_EQ(page.bytes(), before);
    PrintAt(page, "XYZ", 25, 79, 0x1F);  // the third character falls off the end of the page
    EXPECT_EQ(page.Text(25, 79, 2), "XY");
}

TEST(DrawBox, DoubleFrameWithShadowCellByCell) {
    TextPage page = DottedPage();
    // The box covers rows 3-6 and columns 5-12. Its shadow is two columns wide at the right
    // (13-14), starting one row below the top, and one row deep at the bottom (row 7), starting
    // two columns in, at column 7. The regions below begin at row 2, column 4.
    DrawBox(page, 3, 5, 6, 12, 0x1E, 1, 1);
    EXPECT_EQ(Glyphs(page, 2, 4, 8, 15), (std::vector<std::string>{
                                             "............",
                                             ".╔══════╗...",
                                             ".║      ║...",
                                             ".║      ║...",
                                             ".╚══════╝...",
                                             "............",
                                             "............",
                                         }));
    EXPECT_EQ(Attrs(page, 2, 4, 8, 15, kLegend), (std::vector<std::string>{
                                                     "............",
                                                     ".bbbbbbbb...",
                                                     ".bbbbbbbbss.",
                                                     ".bbbbbbbbss.",
                                                     ".bbbbbbbbss.",
                                                     "...ssssssss.",
                                                     "............",
                                                 }));
}

TEST(DrawBox, FrameCharactersOfEveryStyle) {
    struct Case {
        int style;
        std::vector<std::string> glyphs;
    };
    // Styles 0, 6 and -1 have no frame characters, yet the box is still filled: blanks replace the
    // dots and every cell takes the box attribute.
    const Case cases[] = {
        {2, {"┌──┐", "│  │", "└──┘"}},  {3, {"╒══╕", "│  │", "╘══╛"}}, {4, {"╓──╖", "║  ║", "╙──╜"}},
        {5, {"█▀▀█", "█  █", "█▄▄█"}},  {0, {"    ", "    ", "    "}}, {6, {"    ", "    ", "    "}},
        {-1, {"    ", "    ", "    "}},
    };
    for (const auto& c : cases) {
        TextPage page = DottedPage();
        DrawBox(page, 10, 20, 12, 23, 0x1E, c.style, 0);
        EXPECT_EQ(Glyphs(page, 10, 20, 12, 23), c.glyphs) << "style " << c.style;
        EXPECT_EQ(Attrs(page, 9, 19, 13, 24, kLegend),
                  (std::vector<std::string>{"......", ".bbbb.", ".bbbb.", ".bbbb.", "......"}))
            << "style " << c.style;
    }
}

TEST(DrawBox, HeightTwoHasTopAndBottomOnlyAndHeightOneLandsItsBottomBelow) {
    // With top 4, a bottom of 4 still puts the lower edge on row 5, and the shadow follows it to
    // row 6, so a box of height 1 takes up one row more than its coordinates say.
    for (int bottom : {5, 4}) {  // height 2, then height 1: the same two rows
        TextPage page = DottedPage();
        DrawBox(page, 4, 2, bottom, 7, 0x1E, 2, 1);
        EXPECT_EQ(Glyphs(page, 4, 1, 7, 10), (std::vector<std::string>{
                                                 ".┌────┐...",
                                                 ".└────┘...",
                                                 "..........",
                                                 "..........",
                                             }))
            << "bottom " << bottom;
        EXPECT_EQ(Attrs(page, 4, 1, 7, 10, kLegend), (std::vector<std::string>{
                                                         ".bbbbbb...",
                                                         ".bbbbbbss.",
                                                         "...ssssss.",
                                                         "..........",
                                                     }))
            << "bottom " << bottom;
    }
}

TEST(DrawBox, ShadowOnlyForFlagOneAndKeepsTheCharactersUnderIt) {
    // Only 1 turns the shadow on; other nonzero values do not count as true. The two cells checked
    // lie in the right and bottom parts of the shadow this box would have.
    for (int shadow : {0, 2, -1}) {
        TextPage page = DottedPage();
        DrawBox(page, 4, 2, 6, 7, 0x1E, 1, shadow);
        EXPECT_EQ(page.Attr(5, 8), 7) << shadow;
        EXPECT_EQ(page.Attr(7, 5), 7) << shadow;
    }
    TextPage page = DottedPage();
    // The text lies just right of the box, where the shadow falls: its characters must stay while
    // 0x4F gives way to 8.
    PrintAt(page, "xy", 5, 8, 0x4F);
    DrawBox(page, 4, 2, 6, 7, 0x1E, 1, 1);
    EXPECT_EQ(page.Text(5, 8, 2), "xy");
    EXPECT_EQ(page.Attr(5, 8), 8);
}

TEST(DrawBox, OneColumnWideBoxKeepsTheLeftCornerOnTop) {
    TextPage page = DottedPage();
    // Left and right edges share column 1, so both want the same cells; the left-hand pieces must
    // be the ones that remain.
    DrawBox(page, 1, 1, 3, 1, 0x1E, 1, 0);
    EXPECT_EQ(Glyphs(page, 1, 1, 3, 2), (std::vector<std::string>{"╔.", "║.", "╚."}));
}

TEST(TextPage, ScrollUpMovesRowsAndBlanksTheLast) {
    TextPage page = DottedPage();
    PrintAt(page, "second", 2, 1, 0x1F);
    PrintAt(page, "last", 25, 1, 0x2F);
    const auto version = page.version();
    // Rows move with their attributes: row 2 becomes row 1 and row 25 becomes row 24. The argument
    // colours only the fresh blank row 25.
    page.ScrollUp(0x30);
    EXPECT_EQ(page.Text(1, 1, 6), "second");
    EXPECT_EQ(page.Attr(1, 1), 0x1F);
    EXPECT_EQ(page.Text(24, 1, 4), "last");
    EXPECT_EQ(page.Text(25, 1, 4), "    ");
    EXPECT_EQ(page.Attr(25, 80), 0x30);
    EXPECT_GT(page.version(), version);
}

TEST(TextPage, VersionMovesOnlyOnChange) {
    TextPage page;
    // This first write fixes the cell's content, so the identical write after it has nothing to
    // change whatever a new page holds.
    page.SetCell(1, 1, 'A', 7);
    const auto version = page.version();
    page.SetCell(1, 1, 'A', 7);
    EXPECT_EQ(page.version(), version);
    EXPECT_EQ(page.Char(0, 1), 0);  // outside the page
}

}  // namespace
}  // namespace orb::ui
