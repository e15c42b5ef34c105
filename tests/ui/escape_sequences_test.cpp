#include "ui/escape_sequences.h"

#include <gtest/gtest.h>

#include "ui/console.h"

namespace orb::ui {
namespace {

using Kind = EscapeDecoding::Kind;
using Action = MouseReport::Action;

TEST(DecodeEscape, SgrMouseReports) {
    struct Case {
        std::u32string after;
        Action action;
        int button, row, col;
        std::size_t consumed;
    };
    const Case cases[] = {
        {U"[<0;15;6M", Action::kPress, 0, 6, 15, 9},
        {U"[<0;15;6m", Action::kRelease, 0, 6, 15, 9},
        {U"[<2;80;25M", Action::kPress, 1, 25, 80, 10},
        {U"[<32;3;4M", Action::kMove, 0, 4, 3, 9},    // motion with the left button held
        {U"[<35;3;4M", Action::kMove, -1, 4, 3, 9},   // plain motion
        {U"[<64;3;4M", Action::kMove, -1, 4, 3, 9},   // wheel
        {U"[<16;3;4Mx", Action::kPress, 0, 4, 3, 9},  // control held; the x is left for later
    };
    for (const auto& c : cases) {
        const auto d = DecodeEscape(c.after);
        ASSERT_EQ(d.kind, Kind::kMouse);
        EXPECT_EQ(d.mouse.action, c.action);
        EXPECT_EQ(d.mouse.button, c.button);
        EXPECT_EQ(d.mouse.row, c.row);
        EXPECT_EQ(d.mouse.col, c.col);
        EXPECT_EQ(d.consumed, c.consumed);
    }
}

TEST(DecodeEscape, X10MouseReports) {
    const auto press = DecodeEscape(U"[M /&");  // left press at column 15, row 6
    ASSERT_EQ(press.kind, Kind::kMouse);
    EXPECT_EQ(press.mouse.action, Action::kPress);
    EXPECT_EQ(press.mouse.button, 0);
    EXPECT_EQ(press.mouse.col, 15);
    EXPECT_EQ(press.mouse.row, 6);
    EXPECT_EQ(press.consumed, 5u);
    const auto release = DecodeEscape(U"[M#/&");
    EXPECT_EQ(release.mouse.action, Action::kRelease);
    EXPECT_EQ(release.mouse.button, 2);
}

TEST(DecodeEscape, EscapeAltLettersAndUnknownSequences) {
    EXPECT_EQ(DecodeEscape(U"").kind, Kind::kEscape);
    const auto escape_then_escape = DecodeEscape(U"\x1b");
    EXPECT_EQ(escape_then_escape.kind, Kind::kEscape);
    EXPECT_EQ(escape_then_escape.consumed, 0u);
    const auto alt_x = DecodeEscape(U"x");
    EXPECT_EQ(alt_x.kind, Kind::kKey);
    EXPECT_EQ(alt_x.key, key::Extended(45));
    EXPECT_EQ(DecodeEscape(U"Q").key, key::Extended(16));
    const auto unknown = DecodeEscape(U"[1;5Pz");  // control-F1: ignored, the z stays
    EXPECT_EQ(unknown.kind, Kind::kIgnored);
    EXPECT_EQ(unknown.consumed, 5u);
    EXPECT_EQ(DecodeEscape(U"OZ").kind, Kind::kIgnored);
    EXPECT_EQ(DecodeEscape(U"[<0;15").kind, Kind::kIncomplete);
    EXPECT_EQ(DecodeEscape(U"[M ").kind, Kind::kIncomplete);
    EXPECT_EQ(DecodeEscape(U"[<0;1;2;3M").kind, Kind::kIgnored);  // a fourth number
    EXPECT_EQ(DecodeEscape(U"[<" + std::u32string(40, U'1')).kind, Kind::kIgnored);
}

TEST(ApplyMouseReport, MovesThenPressesOrReleases) {
    MouseDriver driver;
    driver.SetInstalled(true);
    ApplyMouseReport(driver, {Action::kPress, 0, 6, 15});
    ApplyMouseReport(driver, {Action::kMove, 0, 7, 16});
    ApplyMouseReport(driver, {Action::kRelease, 2, 7, 17});
    int m1 = 5, m2 = 0, m3 = 0, m4 = 0;
    driver.Call(m1, m2, m3, m4);
    EXPECT_EQ(m2, 1);
    EXPECT_EQ(m3, 112);
    EXPECT_EQ(m4, 40);
    m1 = 6;
    m2 = 0;
    driver.Call(m1, m2, m3, m4);
    EXPECT_EQ(m1, 0);
    EXPECT_EQ(m2, 1);
    EXPECT_EQ(m3, 128);
    EXPECT_EQ(m4, 48);
}

}  // namespace
}  // namespace orb::ui
