#include "swapper/run/banner.h"

namespace orb::swapper {
namespace {

constexpr const char* kTitle = " Orbent";          // 7
constexpr const char* kCredit1 = "Copyright (c)";  // 13
constexpr const char* kCredit2 = "2026";           // 4
constexpr const char* kCredit3 = "The Orb Team";   // 12

constexpr int kCyan = 3;
constexpr int kLightBlue = 9;
constexpr int kBrightWhite = 15;

}  // namespace

std::string BannerTitleLine() {
    return std::string(" ") + kTitle + " v" + kVersion + std::string(30, ' ') + kCredit1 + " " + kCredit2 +
           " " + kCredit3;
}

void DrawBanner(ui::TextPage& page) {
    ui::DrawBox(page, 1, 1, 3, 80, 63, 0, 0);
    const int frame = kLightBlue + kCyan * 16;
    const std::string top = "\xDA" + std::string(76, '\xC4') + "\xBF";
    const std::string middle = "\xB3" + std::string(76, ' ') + "\xB3";
    const std::string bottom = "\xC0" + std::string(76, '\xC4') + "\xD9";
    ui::PrintAt(page, top, 1, 2, frame);
    ui::PrintAt(page, middle, 2, 2, frame);
    ui::PrintAt(page, bottom, 3, 2, frame);
    ui::PrintAt(page, BannerTitleLine(), 2, 3, kBrightWhite + kCyan * 16);
}

std::string BannerPlainLine() {
    return std::string("Orbent v") + kVersion + " - " + kCredit1 + " " + kCredit2 + " " + kCredit3;
}

}  // namespace orb::swapper
