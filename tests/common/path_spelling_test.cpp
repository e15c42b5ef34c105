#include "common/path_spelling.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

TEST(DirectoryOnDisk, TheUtf8SpellingUnlessTheStoredBytesNameADirectory) {
    testing::TempDir dir;
    fs::create_directory(dir / "d\u00e9j\u00e0");  // déjà, in UTF-8
    fs::create_directory(dir / "dos\x82");         // carried over from DOS under its code page 437 bytes
    fs::create_directory(dir / "both\x82");
    fs::create_directory(dir / "both\u00e9");
    struct Case {
        std::string stored;
        std::string on_disk;
    } cases[] = {
        {"d\x82j\x85/", "d\u00e9j\u00e0/"},      // code page 437, as orbcfg stores it
        {"d\u00e9j\u00e0/", "d\u00e9j\u00e0/"},  // UTF-8 from an earlier --init
        {"dos\x82/", "dos\x82/"},                // only its own bytes name a directory
        {"both\x82/", "both\u00e9/"},            // both do: the UTF-8 spelling
        {"gone\x82/", "gone\u00e9/"},            // none does: the UTF-8 spelling, for the message
        {"gone\u00e9/", "gone\u251c\u2310/"},    // UTF-8 that names nothing is code page 437
        {"plain/", "plain/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryOnDisk(c.stored, dir.path()), c.on_disk) << c.stored;
        const std::string absolute = dir.path().string() + "/" + c.stored;
        EXPECT_EQ(DirectoryOnDisk(absolute, {}), dir.path().string() + "/" + c.on_disk) << c.stored;
    }
    EXPECT_TRUE(IsUtf8DirectoryAsStored("d\u00e9j\u00e0", dir.path()));
    EXPECT_FALSE(IsUtf8DirectoryAsStored("gone\u00e9", dir.path()));
    EXPECT_FALSE(IsUtf8DirectoryAsStored("dos\x82", dir.path()));  // not UTF-8
}

}  // namespace
}  // namespace orb
