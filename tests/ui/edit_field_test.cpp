#include "ui/edit_field.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/key_names.h"
#include "tests/support/page_region.h"
#include "tests/support/recording_console.h"

namespace orb::ui {
namespace {

using orb::testing::Attrs;
using orb::testing::Glyphs;
using orb::testing::RecordingConsole;
using namespace orb::testing::keys;

constexpr int kRow = 10, kCol = 25;
constexpr int kInsCursor = 4, kOvrCursor = 1;
constexpr int kInsert = 1, kOverwrite = 0;
// Editing in 11 on 1, done in 14 on 1.
const std::map<char, int> kLegend = {{'E', 0x1B}, {'D', 0x1E}};

FieldResult Edit(RecordingConsole& console, std::string& text, int maxLen = 8, std::string_view type = "x",
                 int insertMode = kInsert, int enabled = 1) {
    return GetField(console, kRow, kCol, maxLen, type, 176, 11, 1, 14, 1, insertMode, kInsCursor, kOvrCursor,
                    enabled, 1, text);
}

struct TypingCase {
    std::string type;
    int maxLen;
    std::string text;
    std::vector<std::string> keys;
    std::string result;
    int chirps;
};

TEST(GetField, TheFieldTypeDecidesWhichCharactersGoIn) {
    const std::vector<TypingCase> cases = {
        {"W", 8, "", {"-", "1", "2"}, "-12", 0},
        {"W", 8, "", {"1", "-"}, "-1", 0},  // a minus anywhere becomes the sign
        {"W", 3, "0", {"-", "1"}, "-01", 0},
        {"W", 8, "-5", {kHome, "3"}, "-5", 1},  // nothing goes in front of a minus sign
        {"W", 8, "-5", {"-"}, "-5", 1},
        {"W", 3, "123", {"-"}, "123", 1},  // no room for the sign
        {"w", 8, "5", {kHome, "-"}, "-5", 0},
        {"F", 8, "", {"-", "1", ".", "5", "."}, "-1.5.", 0},
        {"f", 8, "1.5", {kHome, kRight, "-"}, "-1.5", 0},
        {"I", 8, "", {"1", "a", "-", "2"}, "12", 2},
        {"i", 8, "", {"7", " "}, "7", 1},
        {"A", 8, "", {"a", "b", "1", "-", " ", "z"}, "AB1- Z", 0},
        {"A", 8, "", {"a", "!"}, "A", 1},
        {"a", 8, "", {"a", "B", "!"}, "aB", 1},
        {"B", 8, "", {"a", "1", "B", " "}, "aB", 2},
        {"YN", 1, "", {"x", "y", "n"}, "y", 2},  // x is no answer; the second answer finds the field full
        {"yn", 1, "", {"N"}, "N", 0},
        {"X", 8, "", {"a", "!", "\xE9"}, "A!\xE9", 0},  // only a-z change case
        {"x", 8, "", {"a", "!"}, "a!", 0},
        {"", 8, "", {"a", "Z"}, "aZ", 0},
        {"x", 0, "", {"a"}, "", 1},
        {"x", 8, "", {key::Extended(key::kUnmapped)}, "", 1},  // typed, but not in code page 437
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE("type \"" + c.type + "\" from \"" + c.text + "\"");
        RecordingConsole console;
        console.Keys(c.keys);
        console.Key(kEnter);
        std::string text = c.text;
        EXPECT_EQ(Edit(console, text, c.maxLen, c.type).result, c.result);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

struct EditingCase {
    std::string text;
    int insertMode;
    std::vector<std::string> keys;
    std::string result;
    int chirps;
};

TEST(GetField, CursorAndDeletionKeysInBothModes) {
    const std::vector<EditingCase> cases = {
        {"ABCD", kInsert, {kHome, kRight, "x"}, "AxBCD", 0},
        {"ABCD", kOverwrite, {kHome, kRight, "x"}, "AxCD", 0},
        {"ABCD", kOverwrite, {"x"}, "ABCDx", 0},  // past the text, overwrite appends
        {"ABCD", kOverwrite, {kHome, kIns, "x"}, "xABCD", 0},
        {"ABCD", kInsert, {kHome, kIns, "x"}, "xBCD", 0},
        {"ABCD", kInsert, {kHome, kDel}, "BCD", 0},
        {"ABCD", kInsert, {kLeft, kDel}, "ABC", 0},
        {"ABCD", kInsert, {kLeft, kLeft, kBackspace}, "ACD", 0},
        {"ABCD", kInsert, {kHome, kBackspace}, "ABCD", 1},
        {"", kInsert, {kDel}, "", 1},
        {"", kInsert, {kBackspace}, "", 1},
        {"AB", kInsert, {kDel}, "AB", 0},  // at the end Del has nothing to take, and does not complain
        {"AB", kInsert, {kLeft, kLeft, kLeft, kLeft, "x"}, "xAB", 0},
        {"AB", kInsert, {kHome, kRight, kRight, kRight, kRight, "x"}, "ABx", 0},
        {"ABCDEFGH", kOverwrite, {"x"}, "ABCDEFGH", 1},
        {"ABCDEFGH", kInsert, {"x"}, "ABCDEFGH", 1},
        {"ABCDEFGH", kInsert, {kHome, "x"}, "ABCDEFGH", 1},
        {"ABCDEFGH", kOverwrite, {kEnd, "x"}, "ABCDEFGx", 0},  // End stops on the last place of a full field
        {"  AB", kInsert, {}, "AB", 0},
        {"   ", kInsert, {}, "", 0},
    };
    for (const EditingCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\", key count " + std::to_string(c.keys.size()));
        RecordingConsole console;
        console.Keys(c.keys);
        console.Key(kEnter);
        std::string text = c.text;
        EXPECT_EQ(Edit(console, text, 8, "x", c.insertMode).result, c.result);
        EXPECT_EQ(console.chirps(), c.chirps);
    }
}

TEST(GetField, WhatEndsTheEditIsReportedInLastKey) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\r", "\r"},
        {"\t", "\t"},
        {"\x1b", "\x1b"},
        {key::Extended(key::kDown), std::string(1, 80)},
        {key::Extended(key::kUp), std::string(1, 72)},
        {key::Extended(key::kPgUp), std::string(1, 73)},
        {key::Extended(key::kPgDn), std::string(1, 81)},
        {key::Extended(key::kShiftTab), std::string(1, 15)},
        {key::Extended(key::kF1), std::string(1, 59)},
    };
    for (const auto& [ending, lastKey] : cases) {
        SCOPED_TRACE("scan or character " + std::to_string(static_cast<unsigned char>(ending.back())));
        RecordingConsole console;
        console.Type("ab");
        console.Key(ending);
        std::string text;
        const FieldResult out = Edit(console, text);
        EXPECT_EQ(out.lastKey, lastKey);
        EXPECT_EQ(out.result, "ab");  // whatever ended it, the edit is kept
    }
}

TEST(GetField, AClickEndsTheEditWithTheCellOfTheRelease) {
    RecordingConsole console;
    console.Type("x");
    console.Settle();
    console.Click(12, 40);
    std::string text;
    const FieldResult out = Edit(console, text);
    EXPECT_EQ(out.lastKey, "12:40");
    EXPECT_EQ(out.result, "x");

    // Without the mouse the click goes unseen; Enter ends the edit.
    RecordingConsole keyboardOnly;
    keyboardOnly.Click(12, 40);
    keyboardOnly.Settle();
    keyboardOnly.Key(kEnter);
    EXPECT_EQ(Edit(keyboardOnly, text, 8, "x", kInsert, 0).lastKey, "\r");
}

TEST(GetField, TextLongerThanTheFieldIsCutInTheCallersVariable) {
    RecordingConsole console;
    const double opened = console.Settle();
    console.Key(kEnter);
    std::string text = "ABCDEFGHIJ";
    EXPECT_EQ(Edit(console, text).result, "ABCDEFGH");
    EXPECT_EQ(text, "ABCDEFGH");
    // A full field puts the cursor just past its last character.
    EXPECT_EQ(console.Seen(opened).cursor_col, kCol + 8);
}

TEST(GetField, FieldOnScreenAndTheTextCursorThroughAnEdit) {
    RecordingConsole console;
    console.page().Clear(7);
    const double opened = console.Settle();
    console.Key(kIns);
    const double overwriting = console.Settle();
    console.Key("C");
    const double typed = console.Settle();
    console.Key(kEnter);
    std::string text = "  AB";
    const FieldResult out = Edit(console, text, 6);

    // An initial text first shows on blanks...
    const RecordingConsole::Frame& first = console.Seen(opened);
    EXPECT_EQ(Glyphs(first.page, kRow, kCol, kRow, kCol + 5), std::vector<std::string>{"  AB  "});
    EXPECT_EQ(Attrs(first.page, kRow, kCol, kRow, kCol + 5, kLegend), std::vector<std::string>{"EEEEEE"});
    EXPECT_TRUE(first.cursor_visible);
    EXPECT_EQ(first.cursor_row, kRow);
    EXPECT_EQ(first.cursor_col, kCol + 4);
    EXPECT_EQ(first.cursor_start, kInsCursor);
    EXPECT_EQ(console.Seen(overwriting).cursor_start, kOvrCursor);
    // ...and the fill characters come with the first change.
    const RecordingConsole::Frame& changed = console.Seen(typed);
    EXPECT_EQ(Glyphs(changed.page, kRow, kCol, kRow, kCol + 5), std::vector<std::string>{"  ABC░"});
    EXPECT_EQ(changed.cursor_col, kCol + 5);

    // At the end the text without its leading blanks stands in the done colours, the rest blank in
    // the edit colours, which stay the console's colours.
    EXPECT_EQ(out.result, "ABC");
    EXPECT_EQ(Glyphs(console.page(), kRow, kCol, kRow, kCol + 5), std::vector<std::string>{"ABC   "});
    EXPECT_EQ(Attrs(console.page(), kRow, kCol, kRow, kCol + 5, kLegend), std::vector<std::string>{"DDDEEE"});
    EXPECT_EQ(console.CurrentAttr(), 0x1B);
    EXPECT_FALSE(console.cursor_visible());
    EXPECT_TRUE(console.mouse().cursor_visible());
}

TEST(GetField, AnEmptyFieldShowsTheFillCharacter) {
    RecordingConsole console;
    const double opened = console.Settle();
    console.Key(kEnter);
    std::string text;
    Edit(console, text, 6);
    EXPECT_EQ(Glyphs(console.Seen(opened).page, kRow, kCol, kRow, kCol + 5),
              std::vector<std::string>{"░░░░░░"});
    EXPECT_EQ(Glyphs(console.page(), kRow, kCol, kRow, kCol + 5), std::vector<std::string>{"      "});
}

}  // namespace
}  // namespace orb::ui
