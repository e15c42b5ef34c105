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
    // Two codes sharing one character would fail here, as the way back can give only one of them.
    // Code 0 is left out.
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

TEST(CaselessNameKey, TheSameTextInEitherEncodingLetterCaseAside) {
    const std::string fete = CaselessNameKey("f\x88te.bbs", NameEncoding::kCp437);  // fête
    EXPECT_EQ(fete, "F\u00caTE.BBS");
    for (const char* same : {"FêTE.BBS", "FÊTE.bbs", "f\x88te.bbs"})  // UTF-8, and raw code page 437
        EXPECT_EQ(CaselessNameKey(same, NameEncoding::kUtf8), fete) << same;
    EXPECT_EQ(CaselessNameKey("CAF\x90", NameEncoding::kCp437), CaselessNameKey("caf\x82", NameEncoding::kCp437));
    // Valid UTF-8 bytes are still two code page 437 characters when that encoding is named, so the
    // keys differ.
    EXPECT_NE(CaselessNameKey("f\xc3\xaate.bbs", NameEncoding::kCp437), fete);  // "f├¬te.bbs"
    EXPECT_NE(CaselessNameKey("FETE.BBS", NameEncoding::kCp437), fete);
    // Not UTF-8 (an overlong "/", a lone surrogate, a cut sequence): read as code page 437.
    for (const char* bytes : {"\xc0\xaf", "\xed\xa0\x80", "\xc3"})
        EXPECT_EQ(CaselessNameKey(bytes, NameEncoding::kUtf8), CaselessNameKey(bytes, NameEncoding::kCp437));
    // The capital of U+00FF lies outside Latin-1; U+00F7 and U+00DF must come back unchanged.
    EXPECT_EQ(UpperCaseLetter(U'\u00ff'), U'\u0178');
    EXPECT_EQ(UpperCaseLetter(U'\u00f7'), U'\u00f7');
    EXPECT_EQ(UpperCaseLetter(U'\u03c3'), U'\u03a3');
    EXPECT_EQ(UpperCaseLetter(U'\u00df'), U'\u00df');
}

TEST(NameInCp437, SpellsANameTheCodePageHasAndNoOther) {
    struct Case {
        const char* utf8;
        std::optional<std::string> cp437;
        std::optional<char32_t> missing;
    } cases[] = {
        {"/srv/bbs/disp/", "/srv/bbs/disp/", std::nullopt},
        {"/srv/d\u00e9j\u00e0/MEN\u00dc", "/srv/d\x82j\x85/MEN\x9A", std::nullopt},
        {"caf\u00e9 \u2591\u03b1\u00bd", "caf\x82 \xB0\xE0\xAB", std::nullopt},
        {"\x01tab\t", "\x01tab\t", std::nullopt},    // control codes stay what they are in a name
        {"d\u00e9\u20ac", std::nullopt, U'\u20ac'},  // the euro sign
        {"F\u00caTE", std::nullopt, U'\u00ca'},      // a capital the code page lacks
        {"\u263a", std::nullopt, U'\u263a'},         // a picture of code 1: read back, code 1 is U+0001
        {"d\x82", std::nullopt, std::nullopt},       // not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameInCp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(FirstCharacterNotInCp437(c.utf8), c.missing) << c.utf8;
    }
    // Every byte of a name comes back from its UTF-8 spelling.
    std::string every;
    for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
    EXPECT_EQ(NameInCp437(NameText(every, NameEncoding::kCp437)), every);
}

}  // namespace
}  // namespace orb
