#include "common/utilities.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace orb {
namespace {

TEST(Trim, RemovesSpacesOnly) {
    EXPECT_EQ(Trim("  XMAS.BBS    "), "XMAS.BBS");
    EXPECT_EQ(Trim("      "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("\t a \t"), "\t a \t");
}

// The test alone changes nothing: an empty file is there afterwards, a missing one still missing.
TEST(TestFile, SaysAbsentEmptyOrHoldingBytes) {
    testing::TempDir dir;
    testing::WriteText(dir / "EMPTY.DAT", "");
    testing::WriteText(dir / "FULL.DAT", "abc");
    std::filesystem::create_directory(dir / "ADIR");
    using State = FileFound::State;
    EXPECT_EQ(TestFile(dir / "NONE.DAT").state, State::kAbsent);
    EXPECT_FALSE(std::filesystem::exists(dir / "NONE.DAT"));
    EXPECT_EQ(TestFile(dir / "EMPTY.DAT").state, State::kEmpty);
    EXPECT_TRUE(std::filesystem::exists(dir / "EMPTY.DAT"));
    EXPECT_EQ(TestFile(dir / "ADIR").state, State::kAbsent);
    const FileFound full = TestFile(dir / "FULL.DAT");
    EXPECT_TRUE(full.holds_bytes());
    EXPECT_EQ(full.size, 3u);
}

// The check has a side effect: a zero-length file counts as missing and is removed, while a
// directory gives false but stays on disk.
TEST(FileExists, MissingEmptyAndFull) {
    testing::TempDir dir;
    EXPECT_FALSE(FileExists(dir / "NONE.DAT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "NONE.DAT"));

    testing::WriteText(dir / "EMPTY.DAT", "");
    EXPECT_FALSE(FileExists(dir / "EMPTY.DAT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "EMPTY.DAT"));

    testing::WriteText(dir / "FULL.DAT", "x");
    EXPECT_TRUE(FileExists(dir / "FULL.DAT"));

    std::filesystem::create_directory(dir / "ADIR");
    EXPECT_FALSE(FileExists(dir / "ADIR"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ADIR"));
}

TEST(RandomInt, StaysInRangeAndCoversIt) {
    RandomSequence seq(12345);
    EXPECT_EQ(RandomInt(seq, 1, 1), 1);
    // An empty range, with the high end below the low, gives the low end.
    EXPECT_EQ(RandomInt(seq, 1, 0), 1);
    int seen[21] = {};
    for (int i = 0; i < 20000; ++i) {
        int r = RandomInt(seq, 1, 20);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 20);
        ++seen[r];
    }
    // 20000 draws over 20 values average 1000 each, so 800 leaves room for chance, and the fixed
    // seed repeats the same counts.
    for (int v = 1; v <= 20; ++v) EXPECT_GT(seen[v], 800) << v;

    RandomSequence a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}

// A word that begins with "bbs" gets those three letters in capitals, whatever their case was.
TEST(ProperCase, Examples) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"the best bbs in town", "The Best BBS In Town"},
        {"BBSLAND EAST", "BBSland East"},
        {"macINTOSH users", "Macintosh Users"},
        {"jOHN bbs smith", "John BBS Smith"},
        {"bbsland", "BBSland"},
        {"two  spaces", "Two  Spaces"},
        {"", ""},
        {"x ", "X "},
        {"bb", "Bb"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace orb
