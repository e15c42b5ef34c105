/*
 * Pins the byte layout of the fixed-size records by encoding and decoding them in memory.
 * Patterned bytes must survive a round trip unchanged, and chosen fields must appear at exact
 * offsets. Text is cut or padded with spaces to its width, and numbers take two bytes, low byte
 * first. Input that is too short or holds odd values must still decode.
 */
#include "common/records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace orb {
namespace {

// Every byte value somewhere: round trips must carry reserved and unused bytes as they were.
template <std::size_t N>
std::array<std::uint8_t, N> PatternBytes(std::uint8_t start) {
    std::array<std::uint8_t, N> bytes;
    // The count wraps from 255 to 0, as in the 268-byte target record that starts at 17.
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

TEST(Records, DecodeEncodeIsByteExact) {
    auto settings = PatternBytes<Settings::kSize>(3);
    EXPECT_EQ(Settings::Decode(settings).Encode(), settings);
    auto holiday = PatternBytes<HolidayRecord::kSize>(200);
    EXPECT_EQ(HolidayRecord::Decode(holiday).Encode(), holiday);
    auto target = PatternBytes<TargetRecord::kSize>(17);
    EXPECT_EQ(TargetRecord::Decode(target).Encode(), target);
    std::array<std::uint8_t, 2> bbs{0xFF, 0xFF};
    // The number is signed, so two 0xFF bytes read as -1.
    EXPECT_EQ(BbsType::Decode(bbs).value, -1);
    EXPECT_EQ(BbsType::Decode(bbs).Encode(), bbs);
}

TEST(Records, SettingsFieldsSitAtTheirOffsets) {
    Settings s = Settings::Blank();
    s.sysop_name = "Sysop";
    s.reserved = "RESERVD";
    s.source_path = "C:\\SCREENS\\";
    s.archive_file = "HOLISCRN.ZIP";
    s.ansi_screen = "SCR";
    s.ascii_screen = "BBS";
    s.graphic_screen = "RIP";
    // The two bytes differ, so a swapped byte order would be caught.
    s.graphic_support = 0x0102;
    auto b = s.Encode();
    std::string text(b.begin(), b.end());
    EXPECT_EQ(text.substr(0, 30), "Sysop" + std::string(25, ' '));
    // A field left unset is written as spaces, not zeros.
    EXPECT_EQ(text.substr(30, 30), std::string(30, ' '));
    EXPECT_EQ(text.substr(60, 7), "RESERVD");
    EXPECT_EQ(text.substr(67, 11), "C:\\SCREENS\\");
    EXPECT_EQ(text.substr(127, 12), "HOLISCRN.ZIP");
    EXPECT_EQ(text.substr(139, 9), "SCRBBSRIP");
    EXPECT_EQ(b[148], 0x02);
    EXPECT_EQ(b[149], 0x01);
}

TEST(Records, TextIsCutOrPaddedToTheField) {
    HolidayRecord h = HolidayRecord::Blank();
    h.holiday_name = std::string(40, 'N');
    h.screen_title = "XMAS.BBS";
    h.shift = -1;
    h.month = 12;
    auto b = h.Encode();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 30), std::string(30, 'N'));
    EXPECT_EQ(std::string(b.begin() + 30, b.begin() + 42), "XMAS.BBS    ");
    EXPECT_EQ(b[48], 12);
    EXPECT_EQ(b[49], 0);
    EXPECT_EQ(b[54], 0xFF);
    EXPECT_EQ(b[55], 0xFF);

    TargetRecord t = TargetRecord::Blank();
    t.target_name = "LOGONSCREEN";
    // The last of 20 names starts at 28 + 12 * 19 = 256 and ends with the record at 268.
    t.swap_screens[19] = "LAST.ANS";
    t.last_copied = 20;
    auto tb = t.Encode();
    EXPECT_EQ(std::string(tb.begin(), tb.begin() + 8), "LOGONSCR");
    EXPECT_EQ(tb[14], 20);
    EXPECT_EQ(std::string(tb.begin() + 28 + 12 * 19, tb.end()), "LAST.ANS    ");
}

TEST(Records, ShortOrHostileInputDecodesWithoutHarm) {
    std::vector<std::uint8_t> few{'A', 'B', 'C'};
    Settings s = Settings::Decode(few);
    // Text keeps its full width even when the input runs out, while missing numbers become 0.
    EXPECT_EQ(s.sysop_name.size(), 30u);
    EXPECT_EQ(s.sysop_name.substr(0, 3), "ABC");
    EXPECT_EQ(s.graphic_support, 0);
    EXPECT_EQ(TargetRecord::Decode({}).last_copied, 0);

    std::array<std::uint8_t, HolidayRecord::kSize> ff;
    ff.fill(0xFF);
    HolidayRecord h = HolidayRecord::Decode(ff);
    EXPECT_EQ(h.month, -1);
    // Bytes outside ASCII stay as they are, which the exact re-encoding below depends on.
    EXPECT_EQ(h.screen_title, std::string(12, '\xFF'));
    EXPECT_EQ(h.Encode(), ff);
}

}  // namespace
}  // namespace orb
