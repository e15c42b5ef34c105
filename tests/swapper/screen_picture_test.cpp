// Pictures of screens, read back with libpng and checked at the pixels of known cells; and the
// nightly run, which must not load libansilove at all.
#include "swapper/reports/screen_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/starter_kit.h"
#include "swapper/archive/archive.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/png_image.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

using testing::Image;
using testing::kBlack;
using testing::ReadPng;
using testing::Rgb;

std::unique_ptr<ScreenPainter> Painter() {
    std::string why;
    return ScreenPainter::Load(why);
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

constexpr Rgb kBlue{0, 0, 170}, kRed{170, 0, 0}, kYellow{255, 255, 85}, kBrightRed{255, 85, 85},
    kGrey{170, 170, 170};

TEST(ScreenPicture, PackageColourCodesAreDrawnInTheirColours) {
    auto painter = Painter();
    if (!painter) GTEST_SKIP() << "libansilove is not installed";
    // As installed under Wildcat: the clear-screen line, then a full block in yellow on blue and a
    // blank in red; the clear-screen code itself leaves no mark.
    Image image = ReadPng(painter->Draw(Bytes("@CLS@@0F@\r\n@1E@\xdb@4F@ \r\nA"), 2).png);
    ASSERT_EQ(image.width, 80 * 8);
    ASSERT_EQ(image.height, 3 * 16);
    EXPECT_EQ(image.Cell(0, 0), kBlack);
    EXPECT_EQ(image.Cell(0, 1), kYellow);  // the block is all foreground
    EXPECT_EQ(image.At(8 + 1, 16 + 1), kRed);
    EXPECT_EQ(image.Cell(1, 1), kRed);     // a blank is all background
}

std::vector<std::uint8_t> WithSauce(std::vector<std::uint8_t> screen, int columns, bool ice) {
    screen.push_back(0x1A);
    std::vector<std::uint8_t> sauce(128, 0);
    const std::string id = "SAUCE00";
    std::copy(id.begin(), id.end(), sauce.begin());
    sauce[94] = 1;  // character
    sauce[95] = 1;  // ANSI
    sauce[96] = static_cast<std::uint8_t>(columns & 0xFF);
    sauce[97] = static_cast<std::uint8_t>(columns >> 8);
    sauce[105] = ice ? 1 : 0;
    screen.insert(screen.end(), sauce.begin(), sauce.end());
    return screen;
}

TEST(ScreenPicture, SauceGivesWideArtItsWidthAndIceColours) {
    auto painter = Painter();
    if (!painter) GTEST_SKIP() << "libansilove is not installed";
    const std::vector<std::uint8_t> art = Bytes("\x1b[5;41m \x1b[0m\xdb");
    Picture picture = painter->Draw(WithSauce(art, 132, true), 1);
    EXPECT_EQ(picture.columns, 132);
    EXPECT_TRUE(picture.ice_colours);
    Image image = ReadPng(picture.png);
    ASSERT_EQ(image.width, 132 * 8);
    EXPECT_EQ(image.Cell(0, 0), kBrightRed);  // blink shown as a bright background
    EXPECT_EQ(image.Cell(1, 0), kGrey);
    EXPECT_EQ(ReadPng(painter->Draw(WithSauce(art, 132, false), 1).png).Cell(0, 0), kRed);
    (void)kBlue;
}

// Art narrower than the callers' terminals wraps at column 80 all the same: a line of 78 columns
// and CR LF is one row, as a terminal shows it, not two.
TEST(ScreenPicture, NarrowArtIsDrawnAsAnEightyColumnTerminalShowsIt) {
    auto painter = Painter();
    if (!painter) GTEST_SKIP() << "libansilove is not installed";
    const std::string line(78, '\xdb');
    for (int columns : {0, 40, 78, 80}) {
        const std::vector<std::uint8_t> art = Bytes(line + "\r\n" + line + "\r\n" + line);
        Picture picture = painter->Draw(columns == 0 ? art : WithSauce(art, columns, false), 1);
        EXPECT_EQ(picture.columns, 80) << columns;
        Image image = ReadPng(picture.png);
        ASSERT_EQ(image.width, 80 * 8) << columns;
        ASSERT_EQ(image.Rows(), 3) << columns;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(image.Cell(77, row), kGrey) << columns << " row " << row;
            EXPECT_EQ(image.Cell(78, row), kBlack) << columns << " row " << row;
        }
    }
}

// Every ANSI screen of the kit, from the SAUCE record the build gives it: its frame on every row
// from the first line's row down, no row left blank between.
TEST(ScreenPicture, TheKitsAnsiScreensHaveNoBlankRows) {
    auto painter = Painter();
    if (!painter) GTEST_SKIP() << "libansilove is not installed";
    std::optional<std::filesystem::path> kit = FindStarterKit();
    ASSERT_TRUE(kit);
    ScreenArchive archive(*kit / kStarterArchive);
    for (const char* name : {"XMAS.ANS", "LOGON1.ANS", "HANUKKAH.ANS", "QZ3074.ANS"}) {
        ScreenArchive::Entry entry = archive.Fetch(name);
        ASSERT_EQ(entry.state, ScreenArchive::State::kRead) << name;
        const std::size_t lines =
            static_cast<std::size_t>(std::count(entry.bytes.begin(), entry.bytes.end(), '\n'));
        Picture picture = painter->Draw(entry.bytes, 1);
        EXPECT_EQ(picture.columns, 80) << name;
        Image image = ReadPng(picture.png);
        EXPECT_EQ(image.Rows(), static_cast<int>(lines)) << name;
        EXPECT_FALSE(image.Lit(0, 0)) << name;  // the cleared first line
        for (int row = 1; row < image.Rows(); ++row) EXPECT_TRUE(image.Lit(0, row)) << name << " row " << row;
    }
}

TEST(ScreenPicture, TheNightlyRunDoesNotLoadLibansilove) {
    testing::WorkDir w;
    w.targets[0] = testing::MakeTarget("LOGON", 1, 1, 1, 0, {"A.BBS"});
    w.holidays = testing::Database({testing::MakeHoliday("Christmas", "XMAS.BBS", kConstant, 12, 25)});
    w.WriteDataFiles();
    w.Screen("A.BBS", "a\r\n");
    w.Screen("XMAS.BBS", "@0F@Merry\r\n");
    testing::OrbentOptions options;
    options.env = {"LD_DEBUG=files"};
    testing::OrbentRun run = testing::RunOrbent(w.path(), options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("file="), std::string::npos) << "LD_DEBUG showed nothing";
    EXPECT_EQ(run.output.find("libansilove"), std::string::npos);

    if (!Painter()) GTEST_SKIP() << "libansilove is not installed";
    options.args = {"--calendar", "2026", "--render", (w.path() / "pictures").string()};
    run = testing::RunOrbent(w.path(), options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("libansilove.so.1"), std::string::npos);  // the same probe sees a load
    EXPECT_TRUE(std::filesystem::exists(w.path() / "pictures" / "2026-12-25-XMAS.BBS.png"));
}

}  // namespace
}  // namespace orb::swapper
