#include "ui/window_pool.h"

#include <gtest/gtest.h>

#include "tests/support/page_region.h"

namespace orb::ui {
namespace {

int Word(const WindowPool& pool, int at) {
    return pool.bytes()[at] | (pool.bytes()[at + 1] << 8);
}

TEST(WindowPool, ThreeWindowsClosedInReverseRestoreThePageExactly) {
    TextPage page;
    orb::testing::FillPattern(page);
    const auto original = page.bytes();
    WindowPool pool;

    ASSERT_TRUE(pool.Open(page, 5, 20, 10, 60, 0x1A, 2, 1));
    const auto after_first = page.bytes();
    ASSERT_TRUE(pool.Open(page, 8, 10, 14, 40, 0x4E, 1, 1));
    const auto after_second = page.bytes();
    ASSERT_TRUE(pool.Open(page, 1, 70, 3, 78, 0x70, 5, 0));
    EXPECT_EQ(pool.Depth(), 3);

    pool.Close(page);
    EXPECT_EQ(page.bytes(), after_second);
    pool.Close(page);
    EXPECT_EQ(page.bytes(), after_first);
    pool.Close(page);
    EXPECT_EQ(page.bytes(), original);
    EXPECT_EQ(pool.Depth(), 0);

    pool.Close(page);  // nothing left: no effect
    EXPECT_EQ(page.bytes(), original);
    for (auto byte : pool.bytes()) ASSERT_EQ(byte, 0);
}

TEST(WindowPool, EntryIsAFiveWordHeaderAndTheCellsRowByRow) {
    TextPage page;
    orb::testing::FillPattern(page);
    const auto original = page;
    WindowPool pool;
    ASSERT_TRUE(pool.Open(page, 3, 4, 4, 5, 0x1F, 1, 1));
    // Rows 3..5 and columns 4..7: 12 cells, 24 bytes after the 10-byte header.
    EXPECT_EQ(Word(pool, 0), 3);
    EXPECT_EQ(Word(pool, 2), 4);
    EXPECT_EQ(Word(pool, 4), 4);
    EXPECT_EQ(Word(pool, 6), 5);
    EXPECT_EQ(Word(pool, 8), 34);
    int at = 10;
    for (int row = 3; row <= 5; ++row) {
        for (int col = 4; col <= 7; ++col) {
            EXPECT_EQ(pool.bytes()[at++], original.Char(row, col));
            EXPECT_EQ(pool.bytes()[at++], original.Attr(row, col));
        }
    }
    EXPECT_EQ(Word(pool, 34 + 8), 0);  // the free end
}

TEST(WindowPool, AFullPoolNeitherSavesNorDraws) {
    TextPage page;
    orb::testing::FillPattern(page);
    WindowPool pool;
    // A box over rows 1-24, columns 1-78 saves the whole page: 2,000 cells, a 4,010-byte entry.
    // Three fit in 12,288 bytes; a fourth does not.
    for (int attr : {0x1F, 0x2F, 0x3F}) ASSERT_TRUE(pool.Open(page, 1, 1, 24, 78, attr, 1, 1));
    const auto page_before = page.bytes();
    const auto pool_before = pool.bytes();
    EXPECT_FALSE(pool.Open(page, 1, 1, 24, 78, 0x4F, 1, 1));
    EXPECT_EQ(page.bytes(), page_before);
    EXPECT_EQ(pool.bytes(), pool_before);
    EXPECT_EQ(pool.Depth(), 3);

    // The refused window's own close leaves the window below in place; the next close takes it.
    pool.Close(page);
    EXPECT_EQ(page.bytes(), page_before);
    EXPECT_EQ(pool.Depth(), 3);
    pool.Close(page);
    EXPECT_EQ(pool.Depth(), 2);
}

TEST(WindowPool, ExhaustionRuleCountsTheNextFreeHeader) {
    TextPage page;
    WindowPool pool;
    ASSERT_TRUE(pool.Open(page, 1, 1, 24, 78, 7, 0, 0));  // the next entry starts at 4,010
    // 4,010 + 20 + bytes must stay below 12,288: 4,128 cells fit, 4,129 do not. A rectangle of one
    // row (bottom one above top) and right - left + 3 columns gives any count.
    EXPECT_FALSE(pool.Open(page, 2, 1, 1, 4127, 7, 0, 0));
    EXPECT_EQ(pool.Depth(), 1);
    EXPECT_TRUE(pool.Open(page, 2, 1, 1, 4126, 7, 0, 0));
    EXPECT_EQ(pool.Depth(), 2);
}

}  // namespace
}  // namespace orb::ui
