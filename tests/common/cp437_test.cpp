#include "common/cp437.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(Cp437, ClassicGlyphsForControlCodes) {
    EXPECT_EQ(Cp437ToUnicode(4), U'\u2666');
    EXPECT_EQ(Cp437ToUnicode(16), U'\u25BA');
    EXPECT_EQ(Cp437ToUnicode(24), U'\u2191');
    EXPECT_EQ(Cp437ToUnicode(25), U'\u2193');
    EXPECT_EQ(Cp437ToUnicode(30), U'\u25B2');
    EXPECT_EQ(Cp437ToUnicode(31), U'\u25BC');
    EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
    EXPECT_EQ(Cp437ToUnicode(176), U'\u2591');
    EXPECT_EQ(Cp437ToUnicode(196), U'\u2500');
    EXPECT_EQ(Cp437ToUnicode(219), U'\u2588');
    EXPECT_EQ(Cp437ToUnicode('A'), U'A');
}

TEST(Cp437, EveryCodeRoundTrips) {
    for (int code = 1; code < 256; ++code) {
        auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code)));
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
    EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD"), "\u2554\u2550");
}

TEST(Cp437, TextForAPrinterKeepsItsControlCodes) {
    EXPECT_EQ(Cp437TextToUtf8(" \xFB F\x88te\t\x01\r\n\f\x7F"),
              std::string(" \u221A F\u00EAte\t\x01\r\n\f\x7F"));
}

}  // namespace
}  // namespace orb
