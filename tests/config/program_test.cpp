#include "config/program.h"

#include <gtest/gtest.h>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/utilities.h"
#include "config/background.h"
#include "config/closing_notice.h"
#include "config/main_menu.h"
#include "tests/config/config_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/page_region.h"

namespace orb::config {
namespace {

// A screen attribute is the background times 16 plus the foreground: 5 * 16 + 14 = 94.
constexpr int kMenuHighlight = 5 * 16 + 14;

class ProgramTest : public ConfigTest {
  protected:
    // Item 1 stands on screen row 8, so item n is read from row 7 + n, 29 columns wide from column
    // 21.
    std::string MenuItem(int item) { return Text(7 + item, 21, 29); }
};

TEST_F(ProgramTest, TheBackgroundIsShadedUnderAFramedHeaderBand) {
    PaintBackground(state());
    const std::string frame_rule(76, static_cast<char>(196));
    const auto framed = [&](char left, char right) {
        return std::string(1, ' ') + left + frame_rule + right + ' ';
    };
    EXPECT_EQ(Text(1, 1, 80), framed(static_cast<char>(218), static_cast<char>(191)));
    EXPECT_EQ(Text(3, 1, 80), framed(static_cast<char>(192), static_cast<char>(217)));
    EXPECT_EQ(Attr(1, 1), 63);
    EXPECT_EQ(Attr(1, 2), 9 + 3 * 16);
    EXPECT_EQ(Attr(2, 79), 9 + 3 * 16);

    // " " title(7) " v" version(3) 30 blanks credit(13) " " credit(4) " " credit(12) " "
    const std::string header = Text(2, 3, 75);
    EXPECT_EQ(header.substr(0, 13), " Orbent! v4.0");
    EXPECT_EQ(header.substr(13, 30), std::string(30, ' '));
    EXPECT_NE(header[43], ' ');
    EXPECT_EQ(header[56], ' ');
    EXPECT_EQ(header[61], ' ');
    EXPECT_EQ(header[74], ' ');
    EXPECT_EQ(Text(2, 78, 1), " ");
    for (int col = 3; col <= 77; ++col) ASSERT_EQ(Attr(2, col), 63) << col;

    for (int row = 4; row <= 23; ++row) {
        EXPECT_EQ(Text(row, 1, 80), std::string(80, static_cast<char>(176))) << row;
        EXPECT_EQ(Attr(row, 40), 7) << row;
    }
    EXPECT_EQ(Text(24, 1, 1), " ");
}

TEST_F(ProgramTest, TheMainMenuListsTheEditorsASeparatorAndExit) {
    EXPECT_FALSE(Finishes(MainMenu));
    EXPECT_NE(Text(6, 21, 29).find("Orbent! Database Management"), std::string::npos);
    EXPECT_EQ(MenuItem(1), PadRight(" Configure Orbent!", 29));
    EXPECT_EQ(MenuItem(2), PadRight(" Edit Swap Database", 29));
    EXPECT_EQ(MenuItem(3), PadRight(" Edit Holiday Database", 29));
    EXPECT_EQ(MenuItem(4), std::string(29, static_cast<char>(196)));
    EXPECT_EQ(MenuItem(5), PadRight(std::string(12, ' ') + "EXIT", 29));
    EXPECT_EQ(Attr(8, 21), kMenuHighlight);
}

TEST_F(ProgramTest, TheSeparatorOnlyShowsTheMenuAgainWithItHighlighted) {
    // The bar opens on item 1 and wraps upwards: the first step reaches EXIT, the second the
    // separator, item 4 on row 11.
    Up(2);
    Enter();
    EXPECT_FALSE(Finishes(MainMenu));
    EXPECT_EQ(state().last_main_choice, 4);
    EXPECT_EQ(Attr(11, 21), kMenuHighlight);
    // Item 1 has to be back in the plain item colour, which shows that the highlight moved and was
    // not just added.
    EXPECT_EQ(Attr(8, 21), 1 * 16 + 10);
}

TEST_F(ProgramTest, TheMenuReopensOnTheEditorJustLeft) {
    Down();
    Enter();  // Edit Swap Database
    // The editor's own bar wraps as well, so one step up from its first item reaches the last.
    Up();
    Enter();  // its CANCEL
    Enter();
    EXPECT_FALSE(Finishes(MainMenu));
    EXPECT_EQ(state().last_main_choice, 2);
    EXPECT_EQ(Attr(9, 21), kMenuHighlight);
    EXPECT_TRUE(FileExists(File(kTargetsFile)));
}

TEST_F(ProgramTest, ExitLeavesTheClosingNoticeAndStatusZero) {
    Up();
    Enter();
    ProgramOutcome outcome = RunProgram(state());
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_TRUE(outcome.errors.empty());
    ASSERT_EQ(outcome.notice.size(), 9u);
    EXPECT_EQ(outcome.notice[1],
              PadRight("    REMEMBER. . .  If you added new holidays, make sure you:", 69));
    EXPECT_EQ(outcome.notice[5], PadRight("      OR", 69));
    EXPECT_EQ(outcome.notice[8],
              PadRight("            form.  SYNTAX:  zip HOLISCRN.ZIP YOURSCREEN.BBS", 69));
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(Text(row, 1, 69), outcome.notice[row - 1]) << row;
        EXPECT_EQ(outcome.notice[row - 1].size(), 69u);
        EXPECT_EQ(Attr(row, 1), 12 + 3 * 16) << row;
        EXPECT_EQ(Attr(row, 69), 12 + 3 * 16) << row;
        EXPECT_EQ(Attr(row, 70), 7) << row;
    }
    EXPECT_EQ(Text(10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console().CurrentAttr(), 7);
    EXPECT_EQ(state().current_year, ReadToday().year);
    EXPECT_EQ(state().mouse_present, 1);
}

TEST_F(ProgramTest, EscapeInTheMainMenuActsLikeExit) {
    Escape();
    ProgramOutcome outcome = RunProgram(state());
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(Text(2, 1, 69), ClosingNoticeLines()[1]);
}

TEST_F(ProgramTest, TheHolidayEditorWithoutItsDatabaseEndsTheProgramWithTheBox) {
    Down(2);
    Enter();
    // The pause lets the error box be seen waiting before the next Enter dismisses it.
    console().Pause(0.5);
    Enter();
    ProgramOutcome outcome = RunProgram(state());
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_TRUE(outcome.notice.empty());
    ASSERT_GE(outcome.errors.size(), 3u);
    EXPECT_NE(outcome.errors[0].find("ORBENT.DAT"), std::string::npos);
    EXPECT_EQ(outcome.errors[2], "orbent --init DIR --display DISPLAY-DIR");  // the way out
    // Row 2 would hold the second notice line after a normal exit, so finding the header there
    // shows the notice was not drawn.
    EXPECT_NE(Text(2, 1, 80).find("Orbent! v4.0"), std::string::npos);  // no closing notice
}

TEST_F(ProgramTest, AFileFailureInAnEditorEndsTheProgramWithErrorAndItsNumber) {
    // SWAP.DAT is missing, and the blank one the target editor writes at once does not fit. (A
    // confirmed save that fails is no such failure: the editor shows why and stays open.)
    std::filesystem::remove(File(kTargetsFile));
    // The limit must stay in scope until RunProgram returns, as the write happens inside the
    // editor during that run.
    orb::testing::FileSizeLimit limit(100);
    Down();
    Enter();  // Edit Swap Database
    ProgramOutcome outcome = RunProgram(state());
    EXPECT_EQ(outcome.exit_status, 1);
    ASSERT_EQ(outcome.errors.size(), 2u);
    // The number has a blank on both sides, which makes two blanks after "Error".
    EXPECT_EQ(outcome.errors[0], "Error  61 ");
    EXPECT_NE(outcome.errors[1].find("SWAP.DAT"), std::string::npos);
}

TEST(ClosingNotice, PrintedForTheShellInColourOnlyWhenAsked) {
    const std::vector<std::string> lines = {"one", "two"};
    EXPECT_EQ(NoticeForTerminal(lines, false), "one\ntwo\n");
    // 91 is bright red and 46 a cyan background, the terminal's match for the screen attribute 12
    // + 3 * 16. Each line is reset before its line end, so the colour does not run on into what
    // the shell prints next.
    EXPECT_EQ(NoticeForTerminal(lines, true), "\x1b[91;46mone\x1b[0m\n\x1b[91;46mtwo\x1b[0m\n");
}

}  // namespace
}  // namespace orb::config
