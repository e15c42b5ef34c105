// The pieces the reports are made of: the JSON writer, the SAUCE reader, the translation of the
// BBS packages' colour codes and the breaking of long lines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "swapper/reports/json_writer.h"
#include "swapper/reports/line_width.h"
#include "swapper/reports/package_colours.h"
#include "swapper/reports/sauce.h"
#include "swapper/run/load.h"

namespace orb::swapper {
namespace {

TEST(JsonWriter, WritesMembersInOrderEscapedAndAsUtf8) {
    JsonWriter json;
    json.BeginObject()
        .Member("b", "say \"hi\"\\ \x84t\xe9")  // code page 437: a umlaut, Greek theta
        .Member("a", -3)
        .Key("list")
        .BeginArray()
        .Bool(true)
        .Null()
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .Utf8String("tab\tnl\n\x01")
        .EndArray()
        .EndObject();
    EXPECT_EQ(json.Finish(),
              "{\n  \"b\": \"say \\\"hi\\\"\\\\ \xc3\xa4t\xce\x98\",\n  \"a\": -3,\n  \"list\": [\n    true,\n    null,\n"
              "    {},\n    [],\n    \"tab\\tnl\\n\\u0001\"\n  ]\n}\n");
}

TEST(JsonWriter, RefusesMisuse) {
    EXPECT_THROW(JsonWriter().BeginObject().Number(1), std::logic_error);       // a value without a name
    EXPECT_THROW(JsonWriter().BeginArray().Key("a"), std::logic_error);         // a name in an array
    EXPECT_THROW(JsonWriter().BeginObject().EndArray(), std::logic_error);      // the wrong close
    EXPECT_THROW(JsonWriter().BeginObject().Finish(), std::logic_error);        // left open
    EXPECT_THROW(JsonWriter().Number(1).Number(2), std::logic_error);           // two documents
}

std::vector<std::uint8_t> WithSauce(std::string art, int data_type, int width, int flags) {
    std::vector<std::uint8_t> file(art.begin(), art.end());
    file.push_back(0x1A);
    std::vector<std::uint8_t> record(128, ' ');
    std::string id = "SAUCE00";
    std::copy(id.begin(), id.end(), record.begin());
    record[90] = static_cast<std::uint8_t>(art.size());
    record[91] = record[92] = record[93] = 0;
    record[94] = static_cast<std::uint8_t>(data_type);
    record[95] = 1;
    record[96] = static_cast<std::uint8_t>(width & 0xff);
    record[97] = static_cast<std::uint8_t>(width >> 8);
    record[98] = 25;
    record[99] = 0;
    record[104] = 0;
    record[105] = static_cast<std::uint8_t>(flags);
    file.insert(file.end(), record.begin(), record.end());
    return file;
}

TEST(LineWidth, LongTextBreaksAtBlanksAndLongWordsStayWhole) {
    struct Case {
        std::string text;
        std::size_t indent, width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits  as it is ", 2, 15, {"fits  as it is "}},
        {"\u00e9t\u00e9 \u00e9t\u00e9", 2, 7, {"\u00e9t\u00e9 \u00e9t\u00e9"}},  // 7 characters, 11 bytes
        {"aaa  bbb ccc dd", 2, 8, {"aaa  bbb", "  ccc dd"}},
        {"see /a/very/long/path then", 4, 12, {"see", "    /a/very/long/path", "    then"}},
        {"", 2, 5, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapLine(c.text, c.indent, c.width), c.lines) << c.text;
}

TEST(Sauce, ReadsWidthAndIceColoursFromTheLastRecord) {
    std::optional<Sauce> s = ParseSauce(WithSauce("art", 1, 132, 1));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Columns(), 132);
    EXPECT_TRUE(s->IceColours());
    EXPECT_EQ(s->file_size, 3u);
    EXPECT_EQ(ParseSauce(WithSauce("art", 1, 80, 0))->IceColours(), false);
    EXPECT_EQ(ParseSauce(WithSauce("art", 3, 640, 0))->Columns(), 0);  // a bitmap: no character width

    std::vector<std::uint8_t> shifted = WithSauce("art", 1, 80, 0);
    shifted.push_back('x');  // the record is not the last 128 bytes
    EXPECT_FALSE(ParseSauce(shifted));
    EXPECT_FALSE(ParseSauce(std::vector<std::uint8_t>{'S', 'A', 'U', 'C', 'E'}));
}

std::string Ansi(const std::string& screen, int bbs_type) {
    return PackageCodesToAnsi(std::vector<std::uint8_t>(screen.begin(), screen.end()), bbs_type);
}

TEST(PackageColours, EachPackagesCodesBecomeAnsiColours) {
    const std::string kBrightWhiteOnBlack = "\x1b[0;1;37;40m";
    struct Case {
        int bbs_type;
        std::string screen;
        std::string shown;
    } cases[] = {
        {2, "@CLS@@0F@Hi", kBrightWhiteOnBlack + "Hi"},
        {2, "@cls@@1e@x", "\x1b[0;1;33;44mx"},        // letter case of the codes ignored
        {2, "@9C@x", "\x1b[0;1;5;31;44mx"},           // a bright background is the blink bit
        {2, "a@GG@b@0F", "a@GG@b@0F"},                // not codes
        {2, "|15@X1F", "|15@X1F"},                    // other packages' codes stay
        {5, "@cls@@x0F!", kBrightWhiteOnBlack + "!"},
        {5, "@X47z@X4", "\x1b[0;37;41mz@X4"},
        {3, "@7|15|16A", "\x1b[0;1;37;40m\x1b[0;1;37;40mA"},
        {3, "|04|17r|25b", "\x1b[0;31;40m\x1b[0;31;44mr\x1b[0;5;31;44mb"},
        {3, "|32|1x", "|32|1x"},
        {1, "@CLS@@0F@", "@CLS@@0F@"},                // Disabled: no codes at all
        {4, "@CLS@@0F@x", "@0F@x"},                   // Spitfire clears, has no colour codes
        {2, "@0F@a\x1a@0F@SAUCE", kBrightWhiteOnBlack + "a"},  // nothing past the Ctrl-Z
    };
    for (const Case& c : cases) EXPECT_EQ(Ansi(c.screen, c.bbs_type), c.shown) << c.screen;
}

// A board's codes as the reports take them from its settings: the package and the ASCII type.
BoardCodes CodesOf(int bbs_type, const char* ascii) {
    SwapSettings settings;
    settings.record = Settings::Blank();
    settings.record.ascii_screen = ascii;
    settings.bbs_type = bbs_type;
    return BoardCodes(settings);
}

std::string Ansi(const std::string& screen, const BoardCodes& codes) {
    return PackageCodesToAnsi(std::vector<std::uint8_t>(screen.begin(), screen.end()), codes);
}

TEST(PackageColours, TheCodesOfTodaysBoardsBecomeAnsiColours) {
    const std::string kWhite = "\x1b[0;1;37;40m", kYellow = "\x1b[0;1;33;40m", kGrey = "\x1b[0;37;40m";
    const BoardCodes synchronet = CodesOf(2, "ASC"), mystic = CodesOf(1, "asc"), wwiv = CodesOf(1, "MSG");
    struct Case {
        BoardCodes codes;
        std::string screen;
        std::string shown;
    } cases[] = {
        // Synchronet: Ctrl-A codes keep the bright bit across colours, Wildcat's beside them.
        {synchronet, "@CLS@@0F@\1h\1yHi", kWhite + kWhite + kYellow + "Hi"},
        // The background digits count in ANSI's order: 4 is blue.
        {synchronet, "\001N\001r\0014x\001W", kGrey + "\x1b[0;31;40m\x1b[0;31;44mx\x1b[0;37;44m"},
        {synchronet, "\1i\1p.", "\x1b[0;5;37;40m."},  // blink; a pause shows nothing
        {synchronet, "a\001[\001]b\001\203c\001Lclear\001Zgone", "a\r\nb\x1b[4Ccclear"},
        {synchronet, "\1Aa", "\1a"},                       // Ctrl-A A is a Ctrl-A itself
        {CodesOf(2, "BBS"), "@0F@\1hx", kWhite + "\1hx"},  // Wildcat reads no Ctrl-A codes
        // Mystic (and Talisman, ENiGMA½): pipe codes, |CL clears; its other codes stay text.
        {mystic, "|CL|14Hi|UH|16|25", kYellow + "Hi|UH" + "\x1b[0;1;33;40m\x1b[0;1;5;33;44m"},
        {CodesOf(1, "BBS"), "|CL|14", "|CL|14"},  // a Disabled board of old: no codes
        // WWIV: heart codes name the caller's colours (a new caller's shown), |#n the same,
        // pipe codes, Ctrl-L clears.
        {wwiv, "\f\0031a|#2b|12c\0034d", "\x1b[0;1;36;40ma" + kYellow + "b\x1b[0;1;31;40mc\x1b[0;1;37;44md"},
        {wwiv, "\x03x|#", "\x03x|#"},
        {mystic, "\0031\f", "\0031\f"},  // heart codes are WWIV's alone
    };
    for (const Case& c : cases) EXPECT_EQ(Ansi(c.screen, c.codes), c.shown) << c.screen;
}

TEST(PackageColours, AFirstLineIsShownWhenTheBoardsCodesLeaveTextOnIt) {
    const std::string long_line(50, 'x');
    struct Case {
        BoardCodes codes;
        std::string screen;
        std::optional<std::string> shown;
    } cases[] = {
        {CodesOf(2, "BBS"), "@CLS@@0F@\r\nHello", std::nullopt},
        {CodesOf(2, "BBS"), "\x1b[2J\x1b[0m \r\n", std::nullopt},
        {CodesOf(2, "BBS"), "Welcome!\r\n", "Welcome!"},
        {CodesOf(2, "ASC"), "\1n\1h\1w\nText", std::nullopt},
        {CodesOf(2, "BBS"), "\1h\r\n", "^Ah"},  // Wildcat reads no Ctrl-A codes
        {CodesOf(1, "ASC"), "|CL|07\r\n", std::nullopt},
        {CodesOf(1, "MSG"), "\f\0032\r\n", std::nullopt},
        {CodesOf(3, "ASC"), "|15Hi", "|15Hi"},
        {CodesOf(2, "BBS"), long_line + "\r\n", std::string(40, 'x') + "..."},
        {CodesOf(2, "BBS"), "\x1a@0F@Text", std::nullopt},  // nothing past the Ctrl-Z
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.screen.begin(), c.screen.end());
        EXPECT_EQ(ShownFirstLine(bytes, c.codes), c.shown) << c.screen;
    }
}

}  // namespace
}  // namespace orb::swapper
