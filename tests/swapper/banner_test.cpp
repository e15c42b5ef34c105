#include "swapper/run/banner.h"

#include <gtest/gtest.h>

#include "ui/ansi_text.h"

namespace orb::swapper {
namespace {

TEST(Banner, DrawnAsTheThreeRowBand) {
    const std::string title = BannerTitleLine();
    EXPECT_EQ(title.size(), 74u);
    EXPECT_EQ(title.substr(0, 13), "  Orbent v4.0");

    ui::TextPage page;
    DrawBanner(page);
    // The cyan band under everything, white on cyan (63), from column 1 to 80.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(page.Attr(row, 1), 63);
        EXPECT_EQ(page.Attr(row, 80), 63);
        EXPECT_EQ(page.Char(row, 80), ' ');
    }
    // The light blue frame (9 on 3) from column 2 to 79.
    EXPECT_EQ(page.Char(1, 2), 218);
    EXPECT_EQ(page.Char(1, 40), 196);
    EXPECT_EQ(page.Char(1, 79), 191);
    EXPECT_EQ(page.Char(2, 2), 179);
    EXPECT_EQ(page.Char(2, 79), 179);
    EXPECT_EQ(page.Char(3, 2), 192);
    EXPECT_EQ(page.Char(3, 79), 217);
    EXPECT_EQ(page.Attr(1, 2), 9 + 3 * 16);
    // The title in bright white from column 3.
    EXPECT_EQ(page.Text(2, 3, 74), title);
    EXPECT_EQ(page.Attr(2, 3), 15 + 3 * 16);
    EXPECT_EQ(page.Attr(2, 76), 15 + 3 * 16);
    EXPECT_EQ(page.Attr(2, 77), 9 + 3 * 16);  // frame interior past the title keeps the frame's colour
}

TEST(AnsiText, RowsWithColourChangesAndUtf8) {
    ui::TextPage page;
    page.Clear(7);
    ui::PrintAt(page, "\xC9\xCD", 1, 1, 0x1E);  // yellow on blue
    ui::PrintAt(page, "\x01", 1, 3, 0x4F);      // bright white on red
    std::string row = ui::AnsiRow(page, 1);
    const std::string start = "\x1b[0;93;44m\u2554\u2550\x1b[0;97;41m\u263A\x1b[0;37;40m ";
    EXPECT_EQ(row.substr(0, start.size()), start);
    EXPECT_EQ(row.substr(row.size() - 4), "\x1b[0m");
    EXPECT_EQ(ui::AnsiRow(page, 26), "");
    EXPECT_EQ(ui::SgrForAttribute(0x08), "\x1b[0;90;40m");
    EXPECT_EQ(ui::SgrForAttribute(0xF3), "\x1b[0;36;47m");  // the blink bit is ignored
}

}  // namespace
}  // namespace orb::swapper
