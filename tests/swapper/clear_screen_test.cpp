#include "swapper/run/clear_screen.h"

#include <gtest/gtest.h>


namespace orb::swapper {
namespace {


std::string Rewrite(const std::string& screen, const std::string& header = "@CLS@@0F@") {
    std::vector<std::uint8_t> out = WithHeaderLine(
        std::span(reinterpret_cast<const std::uint8_t*>(screen.data()), screen.size()), header);
    return std::string(out.begin(), out.end());
}

std::string Lines(int count, const std::string& end = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + end;
    return text;
}

TEST(WithHeaderLine, LineEndsAndTheEndOfFileMark) {
    // The CR LF at the end of this tail must not be taken for a line end of the screen. The NULs
    // are built with a count because a literal would be cut at the first one.
    const std::string sauce = std::string("\x1A") + "SAUCE00Title" + std::string(3, '\0') + "\r\n";
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"one line", "old\r\n", "H\r\n"},
        {"no line end at all: the header goes in front", "old", "H\r\nold\r\n"},
        {"CR LF", "old\r\ntwo\r\nthree\r\n", "H\r\ntwo\r\nthree\r\n"},
        {"lone LF", "old\ntwo\nthree\n", "H\r\ntwo\r\nthree\r\n"},
        {"lone CR", "old\rtwo\rthree\r", "H\r\ntwo\r\nthree\r\n"},
        {"mixed, last line without an end", "old\ntwo\r\nthree\rfour", "H\r\ntwo\r\nthree\r\nfour\r\n"},
        {"LF CR is two line ends", "old\n\rtwo", "H\r\n\r\ntwo\r\n"},
        {"empty lines kept", "old\r\n\r\n\r\nend\r\n", "H\r\n\r\n\r\nend\r\n"},
        {"Ctrl-Z tail carried unchanged", "old\r\ntwo\r\n" + sauce, "H\r\ntwo\r\n" + sauce},
        {"last line before Ctrl-Z gets its end", "old\r\ntwo" + sauce, "H\r\ntwo\r\n" + sauce},
        {"CR before Ctrl-Z, LF after it", "old\r\x1A\n", "H\r\n\x1A\n"},
        {"nothing before Ctrl-Z", sauce, "H\r\n" + sauce},
        {"art without a line end before Ctrl-Z", "\x1b[1;33m" + std::string(800, '\xDB') + sauce,
         "H\r\n\x1b[1;33m" + std::string(800, '\xDB') + "\r\n" + sauce},
        {"a line end only after Ctrl-Z", "art\x1A\r\n", "H\r\nart\r\n\x1A\r\n"},
        {"high bytes untouched", "old\r\n\xC9\xCD\xBB\x1b[1;33m\r\n", "H\r\n\xC9\xCD\xBB\x1b[1;33m\r\n"},
    };
    // The first line is replaced when a line end closes it before any Ctrl-Z; otherwise the header
    // goes in front. A CR LF, a lone CR or a lone LF each become one CR LF, and an open last line
    // gets one.
    for (const Case& c : cases) EXPECT_EQ(Rewrite(c.in, "H"), c.out) << c.what;
}

TEST(WithHeaderLine, AnyNumberOfLines) {
    const std::string sauce = std::string("\x1A") + "SAUCE00" + std::string(121, ' ');
    const std::string ansi = Lines(200) + sauce;
    EXPECT_EQ(Rewrite(ansi, "H"), "H\r\n" + ansi.substr(Lines(1).size()));
    // LF input has to come out as the CR LF text without its first line, with an end added to
    // "last".
    EXPECT_EQ(Rewrite(Lines(5000, "\n") + "last", "H"), "H\r\n" + Lines(5000).substr(Lines(1).size()) + "last\r\n");
}

TEST(Headers, ByPackage) {
    struct Case {
        int package;
        std::string ascii;
        std::string ansi;
    } cases[] = {
        {2, "@CLS@@0F@", "@CLS@\x1b[0;1m"}, {3, "@7|15|16", "@7\x1b[0;1m"},  {4, "@CLS@", "@CLS@\x1b[0;1m"},
        {5, "@cls@@x0F", "@cls@\x1b[0;1m"}, {6, "@CLS@", "@CLS@\x1b[0;1m"},  {7, "@CLS@", "@CLS@\x1b[0;1m"},
        {0, "@CLS@", "@CLS@\x1b[0;1m"},     {-1, "@CLS@", "@CLS@\x1b[0;1m"},
    };
    for (const Case& c : cases) {
        // Package numbers outside the list, such as 0 and -1, get the plain @CLS@ pair. The ANSI
        // header keeps the clear code and puts ESC[0;1m where a colour code would stand.
        EXPECT_EQ(AsciiHeader(CodesForPackage(c.package)), c.ascii) << c.package;
        EXPECT_EQ(AnsiHeader(CodesForPackage(c.package)), c.ansi) << c.package;
    }
    EXPECT_EQ(CodesForPackage(1), (ScreenCodes{"", ""}));
}

TEST(ClearScreenHeader, ByTheTypeOfTheTitle) {
    SwapSettings settings;
    settings.record = Settings::Blank();
    settings.record.ascii_screen = "bbs";  // stored in lower case: still matches
    settings.record.ansi_screen = "SCR";
    settings.record.graphic_screen = "RIP";
    settings.codes = CodesForPackage(2);
    EXPECT_EQ(ClearScreenHeader("XMAS.bbs", settings), "@CLS@@0F@");
    EXPECT_EQ(ClearScreenHeader("XMAS.SCR", settings), "@CLS@\x1b[0;1m");
    settings.codes = CodesForPackage(3);
    EXPECT_EQ(ClearScreenHeader("SANTA.scr", settings), "@7\x1b[0;1m");
    // RIP is the configured graphic type, yet it gets no header, the same as TXT, which is not
    // configured at all.
    EXPECT_EQ(ClearScreenHeader("XMAS.RIP", settings), std::nullopt);
    EXPECT_EQ(ClearScreenHeader("XMAS.TXT", settings), std::nullopt);
}

}  // namespace
}  // namespace orb::swapper
