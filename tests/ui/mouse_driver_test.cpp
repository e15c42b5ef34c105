#include "ui/mouse_driver.h"

#include <gtest/gtest.h>

#include <array>

#include "ui/scripted_console.h"

namespace orb::ui {
namespace {

std::array<int, 4> Call(MouseDriver& driver, int m1, int m2 = 0, int m3 = 0, int m4 = 0) {
    driver.Call(m1, m2, m3, m4);
    return {m1, m2, m3, m4};
}

MouseDriver ResetDriver() {
    MouseDriver driver;
    driver.SetInstalled(true);
    Call(driver, 0);
    return driver;
}

TEST(MouseDriver, ResetAnswersPresentOnlyWhenInstalled) {
    MouseDriver absent;
    EXPECT_EQ(Call(absent, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Call(absent, 3), (std::array<int, 4>{0, 0, 0, 0}));
    MouseDriver present;
    present.SetInstalled(true);
    const auto reset = Call(present, 0);
    EXPECT_NE(reset[0], 0);
    EXPECT_EQ(reset[1], 2);
}

TEST(MouseDriver, PositionAndButtonsInVirtualPixels) {
    MouseDriver driver = ResetDriver();
    driver.MoveToCell(7, 21);
    driver.Press(1);
    EXPECT_EQ(Call(driver, 3), (std::array<int, 4>{3, 2, 160, 48}));
    driver.Press(0);
    EXPECT_EQ(Call(driver, 3)[1], 3);
    driver.MoveToCell(99, -5);  // kept on the screen
    EXPECT_EQ(Call(driver, 3), (std::array<int, 4>{3, 3, 0, 192}));
    EXPECT_EQ(driver.row(), 25);
    EXPECT_EQ(driver.col(), 1);
}

TEST(MouseDriver, PressAndReleaseCountsWithTheLastPositionClearedWhenRead) {
    MouseDriver driver = ResetDriver();
    driver.MoveToCell(2, 3);
    driver.Press(0);
    driver.Release(0);
    driver.MoveToCell(4, 5);
    driver.Press(0);
    driver.MoveToCell(6, 7);
    driver.Release(0);
    driver.Press(1);

    // Function 5: AX the buttons now held, BX presses since last asked, CX/DX where the last was.
    EXPECT_EQ(Call(driver, 5, 0), (std::array<int, 4>{2, 2, 32, 24}));
    EXPECT_EQ(Call(driver, 5, 0), (std::array<int, 4>{2, 0, 32, 24}));
    EXPECT_EQ(Call(driver, 6, 0), (std::array<int, 4>{2, 2, 48, 40}));
    EXPECT_EQ(Call(driver, 6, 0)[1], 0);
    EXPECT_EQ(Call(driver, 5, 1), (std::array<int, 4>{2, 1, 48, 40}));
    EXPECT_EQ(Call(driver, 6, 1)[1], 0);
}

TEST(MouseDriver, ResetClearsTheCountsAndHidesTheCursor) {
    MouseDriver driver = ResetDriver();
    driver.Press(0);
    driver.Release(0);
    Call(driver, 1);
    EXPECT_TRUE(driver.cursor_visible());
    Call(driver, 0);
    EXPECT_FALSE(driver.cursor_visible());
    EXPECT_EQ(Call(driver, 6, 0)[1], 0);
}

TEST(MouseDriver, CursorCounterNeverRisesAboveShown) {
    MouseDriver driver = ResetDriver();
    EXPECT_FALSE(driver.cursor_visible());
    Call(driver, 1);
    Call(driver, 1);
    EXPECT_TRUE(driver.cursor_visible());
    Call(driver, 2);
    EXPECT_FALSE(driver.cursor_visible());
    Call(driver, 1);
    EXPECT_TRUE(driver.cursor_visible());
    Call(driver, 2);
    Call(driver, 2);
    Call(driver, 1);
    EXPECT_FALSE(driver.cursor_visible());  // two hides need two shows
    Call(driver, 1);
    EXPECT_TRUE(driver.cursor_visible());
}

TEST(MouseDriver, SoftwareCursorMasks) {
    MouseDriver driver = ResetDriver();
    std::uint8_t ch = 'A', attr = 0x1E;
    driver.CursorCell(ch, attr);  // the default cursor inverts the colours
    EXPECT_EQ(ch, 'A');
    EXPECT_EQ(attr, 0x61);
    Call(driver, 10, 0, 0x7000, 0x0F04);
    ch = 'A';
    attr = 0x1E;
    driver.CursorCell(ch, attr);  // the diamond in bright white on the cell's own background
    EXPECT_EQ(ch, 4);
    EXPECT_EQ(attr, 0x1F);
}

}  // namespace
}  // namespace orb::ui
