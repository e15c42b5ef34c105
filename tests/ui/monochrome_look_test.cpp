#include "ui/monochrome_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orb::ui {
namespace {

constexpr std::uint8_t On(int fg, int bg) {
    return static_cast<std::uint8_t>(bg * 16 + fg);
}

std::string Describe(const MonochromeLook& look) {
    std::string text;
    if (look.reverse) text += " reverse";
    if (look.bold) text += " bold";
    if (look.underline) text += " underline";
    if (look.dim) text += " dim";
    return text.empty() ? "plain" : text.substr(1);
}

// What each screen marks by colour alone, beside what it stands among.
struct Marked {
    const char* where;
    std::uint8_t around;
    std::uint8_t marked;
};

TEST(LookWithoutColour, WhatEveryWidgetMarksStandsOutFromItsNeighbours) {
    const std::vector<Marked> cases = {
        {"main menu bar", On(10, 1), On(14, 5)},
        {"settings form bar", On(10, 1), On(14, 4)},
        {"package chooser bar", On(15, 1), On(9, 2)},
        {"target list bar", On(10, 1), On(12, 7)},
        {"target form, holiday choosers and swap-screen list bar", On(10, 1), On(1, 3)},
        {"holiday database menu bar", On(10, 1), On(14, 4)},
        {"holiday form bar", On(10, 1), On(14, 5)},
        {"holiday list bar", On(11, 1), On(14, 4)},
        {"confirmation box: the selected button beside the other", On(13, 4), On(15, 4)},
        {"edit window: the field being edited", On(15, 3), On(11, 1)},
        {"edit window: the field once done", On(15, 3), On(14, 1)},
        {"swap-screen edit window: the field being edited", On(15, 7), On(12, 5)},
        {"header band", On(7, 0), On(15, 3)},
        {"holiday list scroll bar: the thumb on its track", On(13, 5), 0x80 | On(5, 5)},
        {"swap-screen list scroll bar: the thumb on its track", On(14, 5), 0x80 | On(5, 6)},
    };
    for (const Marked& c : cases) {
        SCOPED_TRACE(c.where);
        const MonochromeLook around = LookWithoutColour(c.around), marked = LookWithoutColour(c.marked);
        EXPECT_NE(around, marked) << "both " << Describe(around);
    }
}

TEST(LookWithoutColour, BaseBackgroundsStayAndTheOthersAreReversed) {
    EXPECT_EQ(Describe(LookWithoutColour(On(7, 0))), "plain");
    EXPECT_EQ(Describe(LookWithoutColour(On(8, 0))), "dim");
    EXPECT_EQ(Describe(LookWithoutColour(On(10, 1))), "bold");
    EXPECT_EQ(Describe(LookWithoutColour(On(14, 4))), "reverse");
    EXPECT_EQ(Describe(LookWithoutColour(On(15, 4))), "reverse bold");
    EXPECT_EQ(Describe(LookWithoutColour(On(14, 5))), "reverse underline");
    EXPECT_EQ(Describe(LookWithoutColour(On(4, 4))), "plain");
    EXPECT_EQ(LookWithoutColour(0x80 | On(14, 4)), LookWithoutColour(On(14, 4)));  // blink is not shown
}

}  // namespace
}  // namespace orb::ui
