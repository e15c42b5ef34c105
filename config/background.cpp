/*
 * Paints the background from back to front: shade, band, frame, then header text. Each step
 * overwrites cells of the one before, so the order matters.
 */
#include "config/background.h"

#include <string>

#include "ui/text_page.h"

namespace orb::config {
namespace {

// The header line's wording; the layout needs exactly these lengths (7, 3, 13, 4 and 12).
constexpr const char* kTitle = "Orbent!";
constexpr const char* kCredit1 = "Configuration";
constexpr const char* kCredit2 = "Tool";
constexpr const char* kCredit3 = "for the BBS.";

constexpr int kShade = 176;
// An attribute is foreground plus 16 times background: 15 + 3 * 16 = 63 is white on cyan.
constexpr int kBandAttr = 15 + 3 * 16;
constexpr int kFrameAttr = 9 + 3 * 16;

}  // namespace

void PaintBackground(ProgramState& state) {
    ui::TextPage& page = state.console.page();
    const std::string shade(ui::kCols, static_cast<char>(kShade));
    for (int row = 1; row <= 23; ++row) ui::PrintAt(page, shade, row, 1, 7);

    ui::DrawBox(page, 1, 1, 3, ui::kCols, kBandAttr, 0, 0);

    // With its two corners the rule is 78 cells wide, filling columns 2 to 79.
    const std::string rule(76, static_cast<char>(196));
    ui::PrintAt(page, static_cast<char>(218) + rule + static_cast<char>(191), 1, 2, kFrameAttr);
    ui::PrintAt(page, static_cast<char>(179) + std::string(76, ' ') + static_cast<char>(179), 2, 2,
                kFrameAttr);
    ui::PrintAt(page, static_cast<char>(192) + rule + static_cast<char>(217), 3, 2, kFrameAttr);

    // The parts add up to 75 characters, so from column 3 the header ends at column 77, inside the
    // right frame.
    const std::string header = std::string(" ") + kTitle + " v" + kVersion + std::string(30, ' ') + kCredit1 +
                               " " + kCredit2 + " " + kCredit3 + " ";
    ui::PrintAt(page, header, 2, 3, kBandAttr);
}

}  // namespace orb::config
