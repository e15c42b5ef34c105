#include "swapper/run/leftover_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;

TEST(IsTemporaryFor, OnlyTheMarkedHiddenNameOfAFileBeingWritten) {
    EXPECT_TRUE(IsTemporaryFor(".SWAP.DAT.~orbent~a1B2c3", "SWAP.DAT"));
    EXPECT_TRUE(IsTemporaryFor(".logon.rip.~orbent~ZZZZZZ", "LOGON.RIP"));
    // A display file named in UTF-8, or under code page 437 bytes carried over from DOS.
    EXPECT_TRUE(IsTemporaryFor(".men\u00fc.ans.~orbent~a1B2c3", "MEN\x9A.ANS"));
    EXPECT_TRUE(IsTemporaryFor(".MEN\x9A.ANS.~orbent~a1B2c3", "MEN\x9A.ANS"));
    EXPECT_FALSE(IsTemporaryFor(".MENU.ANS.~orbent~a1B2c3", "MEN\x9A.ANS"));
    // The sysop's own hidden files, the old unmarked naming among them, and near misses.
    for (const char* other :
         {"SWAP.DAT", ".SWAP.DAT", ".SWAP.DAT.before", ".SWAP.DAT.a1B2c3", ".SWAP.DAT.~orbent~abc",
          ".SWAP.DAT.~orbent~abcdefg", ".SWAP.DAT.~ORBENT~abcdef", ".SWAP.DAT~orbent~abcdef",
          ".SWAP.DAT.~orbent~abc-ef", "..SWAP.DAT.~orbent~abcdef", ".SWAP.DAX.~orbent~abcdef",
          "xSWAP.DAT.~orbent~abcdef"})
        EXPECT_FALSE(IsTemporaryFor(other, "SWAP.DAT")) << other;
    EXPECT_FALSE(IsTemporaryFor("..~orbent~abcdef", ""));
}

TEST(RemoveLeftoverTemporaries, OnlyStaleMarkedOnesOfTheNamedFiles) {
    orb::testing::TempDir dir;
    const std::time_t now = 1'900'000'000;
    auto make = [&](const std::string& name, std::time_t mtime) {
        orb::testing::WriteText(dir / name, "half a file");
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
    };
    make(".SWAP.DAT.~orbent~old001", now - 3600);   // stale: removed
    make(".LOGON.BBS.~orbent~fUture", now + 7200);  // a clock far off either way: not a save going on
    make(".logon.bbs.~orbent~recent", now - 20);    // maybe a save at this moment: kept
    make(".OTHER.BBS.~orbent~abcdef", now - 3600);  // not one of ours: kept
    // The sysop's own files that look like the old naming: kept, however old.
    for (const char* own :
         {".SWAP.DAT.before", ".ORBENT.INI.before", ".ORBENT.DAT.mynote", ".LOGON.BBS.backup"})
        make(own, now - 3600);
    make("SWAP.DAT", now - 3600);  // the file itself, of course, stays
    fs::create_directory(dir / ".SWAP.DAT.~orbent~folder");
    fs::create_symlink("SWAP.DAT", dir / ".SWAP.DAT.~orbent~linked");

    EXPECT_EQ(
        RemoveLeftoverTemporaries(dir.path(), {"SWAP.DAT", "ORBENT.INI", "ORBENT.DAT", "LOGON.BBS"}, now), 2);

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".LOGON.BBS.backup", ".ORBENT.DAT.mynote", ".ORBENT.INI.before",
                                              ".OTHER.BBS.~orbent~abcdef", ".SWAP.DAT.before",
                                              ".SWAP.DAT.~orbent~folder", ".SWAP.DAT.~orbent~linked",
                                              ".logon.bbs.~orbent~recent", "SWAP.DAT"}));
    EXPECT_EQ(RemoveLeftoverTemporaries(dir / "missing", {"SWAP.DAT"}, now), 0);
}

}  // namespace
}  // namespace orb::swapper
