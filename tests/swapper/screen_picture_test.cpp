// Pictures of screens, read back with libpng and checked at the pixels of known cells; and the
// nightly run, which must not load libansilove at all.
#include "swapper/reports/screen_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>
#include <vector>

#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

using Rgb = std::array<int, 3>;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The middle of a character cell of the 8 x 16 font.
    Rgb Cell(int column, int row) const { return At(column * 8 + 4, row * 16 + 8); }
};

Image ReadPng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::unique_ptr<ScreenPainter> Painter() {
    std::string why;
    return ScreenPainter::Load(why);
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 170}, kRed{170, 0, 0}, kYellow{255, 255, 85}, kBrightRed{255, 85, 85},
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

TEST(ScreenPicture, SauceGivesTheWidthAndIceColours) {
    auto painter = Painter();
    if (!painter) GTEST_SKIP() << "libansilove is not installed";
    std::vector<std::uint8_t> screen = Bytes("\x1b[5;41m \x1b[0m\xdb");
    screen.push_back(0x1A);
    std::vector<std::uint8_t> sauce(128, 0);
    const std::string id = "SAUCE00";
    std::copy(id.begin(), id.end(), sauce.begin());
    sauce[94] = 1;   // character
    sauce[95] = 1;   // ANSI
    sauce[96] = 40;  // 40 columns
    sauce[105] = 1;  // iCE colours
    screen.insert(screen.end(), sauce.begin(), sauce.end());

    Picture picture = painter->Draw(screen, 1);
    EXPECT_EQ(picture.columns, 40);
    EXPECT_TRUE(picture.ice_colours);
    Image image = ReadPng(picture.png);
    ASSERT_EQ(image.width, 40 * 8);
    EXPECT_EQ(image.Cell(0, 0), kBrightRed);  // blink shown as a bright background
    EXPECT_EQ(image.Cell(1, 0), kGrey);

    sauce[105] = 0;
    screen.resize(screen.size() - 128);
    screen.insert(screen.end(), sauce.begin(), sauce.end());
    EXPECT_EQ(ReadPng(painter->Draw(screen, 1).png).Cell(0, 0), kRed);
    (void)kBlue;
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
