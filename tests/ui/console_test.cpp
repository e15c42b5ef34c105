#include "ui/console.h"

#include <gtest/gtest.h>

#include "tests/support/page_region.h"
#include "ui/scripted_console.h"

namespace orb::ui {
namespace {

using Sound = ScriptedConsole::Sound;

TEST(ConsoleOutput, PrintsAtTheCursorInTheCurrentColoursAndMovesOn) {
    ScriptedConsole console;
    console.Color(11, 1);
    console.Locate(21, 8);
    console.Print(" Loading ");
    EXPECT_EQ(console.page().Text(21, 8, 9), " Loading ");
    EXPECT_EQ(console.page().Attr(21, 8), 0x1B);
    EXPECT_EQ(console.output_row(), 21);
    EXPECT_EQ(console.output_col(), 17);
    console.Print("a\r\nb\nc\rd");
    EXPECT_EQ(console.page().Text(21, 17, 1), "a");
    EXPECT_EQ(console.page().Text(22, 1, 1), "b");
    EXPECT_EQ(console.page().Text(23, 1, 1), "d");
    EXPECT_EQ(console.output_row(), 23);
    EXPECT_EQ(console.output_col(), 2);
}

TEST(ConsoleOutput, ColourStatementAttributes) {
    ScriptedConsole console;
    console.Color(14, 4);
    EXPECT_EQ(console.CurrentAttr(), 0x4E);
    console.Color(31, 9);  // blinking white, background taken to 0-7
    EXPECT_EQ(console.CurrentAttr(), 0x9F);
}

TEST(ConsoleOutput, AFullLineWrapsOnceAndTheLastRowScrolls) {
    ScriptedConsole console;
    console.Color(7, 0);
    console.Cls();
    console.Locate(24, 1);
    console.PrintLine(std::string(80, 'x'));  // fills row 24 exactly; the line end is the only new line
    EXPECT_EQ(console.output_row(), 25);
    EXPECT_EQ(console.output_col(), 1);
    console.Print("Error  5 ");
    console.Color(7, 1);
    console.PrintLine("");
    // The page moved up by one: the x line is now on row 23, the message on row 24.
    EXPECT_EQ(console.page().Text(23, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(console.page().Text(24, 1, 9), "Error  5 ");
    EXPECT_EQ(console.page().Text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console.page().Attr(25, 1), 0x17);
    EXPECT_EQ(console.output_row(), 25);
}

TEST(ConsoleOutput, BellCharacterRingsAndIsNotDrawn) {
    ScriptedConsole console;
    console.Locate(5, 5);
    console.Print(
        "\x07"
        "A");
    EXPECT_EQ(console.page().Text(5, 5, 1), "A");
    EXPECT_EQ(console.bells(), 1);
}

TEST(ConsoleOutput, ClsBlanksInTheCurrentColoursAndHomesTheCursor) {
    ScriptedConsole console;
    console.Locate(10, 10);
    console.Color(15, 1);
    console.Cls();
    EXPECT_EQ(console.page().Text(25, 75, 6), "      ");
    EXPECT_EQ(console.page().Attr(25, 80), 0x1F);
    EXPECT_EQ(console.output_row(), 1);
    EXPECT_EQ(console.output_col(), 1);
}

TEST(MouseCall, OnlyEnabledOneReachesTheDriver) {
    ScriptedConsole console;
    console.MoveTo(3, 4);
    console.Press(0);
    for (int enabled : {0, -1, 2}) {
        int m1 = 3, m2 = 9, m3 = 9, m4 = 9;
        MouseCall(console, m1, m2, m3, m4, enabled);
        EXPECT_EQ(std::vector<int>({m1, m2, m3, m4}), std::vector<int>({0, 0, 0, 0})) << enabled;
    }
    int m1 = 3, m2 = 0, m3 = 0, m4 = 0;
    MouseCall(console, m1, m2, m3, m4, 1);  // also takes the scripted events in
    EXPECT_EQ(std::vector<int>({m1, m2, m3, m4}), std::vector<int>({3, 1, 24, 16}));
}

TEST(StartDisplay, ResetVideoTypeAndTheDiamondCursor) {
    ScriptedConsole colour_with_mouse;
    const auto setup = StartDisplay(colour_with_mouse);
    EXPECT_EQ(setup.mouse_present, 1);
    EXPECT_EQ(setup.video_type, 4);
    EXPECT_FALSE(colour_with_mouse.mouse().cursor_visible());
    std::uint8_t ch = 'Q', attr = 0x5A;
    colour_with_mouse.mouse().CursorCell(ch, attr);
    EXPECT_EQ(ch, 4);
    EXPECT_EQ(attr, 0x5F);

    ScriptedConsole mono_without_mouse(false, false);
    const auto bare = StartDisplay(mono_without_mouse);
    EXPECT_EQ(bare.mouse_present, 0);
    EXPECT_EQ(bare.video_type, 0);
}

TEST(Chirp, TwoTonesWhenSoundIsOnNothingOtherwise) {
    ScriptedConsole console;
    Chirp(console, 0);
    EXPECT_TRUE(console.sounds().empty());
    Chirp(console, -1);
    const double t = console.Timer();
    EXPECT_EQ(console.sounds(), (std::vector<Sound>{{700, 0.2, t}, {880, 0.3, t}}));
    EXPECT_EQ(console.chirps(), 1);
}

TEST(Windows, OpenAndCloseOnTheConsolesPage) {
    ScriptedConsole console;
    orb::testing::FillPattern(console.page());
    const auto before = console.page().bytes();
    OpenWindow(console, 21, 5, 22, 30, 30, 0, 1);
    EXPECT_EQ(console.page().Text(21, 5, 26), std::string(26, ' '));
    EXPECT_EQ(console.page().Attr(23, 7), 8);
    CloseWindow(console);
    EXPECT_EQ(console.page().bytes(), before);
}

}  // namespace
}  // namespace orb::ui
