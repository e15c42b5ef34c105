#include "swapper/run/leftover_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;

TEST(IsTemporaryFor, TheHiddenNameOfAFileBeingWritten) {
    EXPECT_TRUE(IsTemporaryFor(".SWAP.DAT.a1B2c3", "SWAP.DAT"));
    EXPECT_TRUE(IsTemporaryFor(".logon.rip.ZZZZZZ", "LOGON.RIP"));
    for (const char* other :
         {"SWAP.DAT", ".SWAP.DAT", ".SWAP.DAT.abc", ".SWAP.DAT.abcdefg", ".SWAP.DATXabcdef",
          ".SWAP.DAT.abc-ef", "..SWAP.DAT.abcdef", ".SWAP.DAX.abcdef", "xSWAP.DAT.abcdef"})
        EXPECT_FALSE(IsTemporaryFor(other, "SWAP.DAT")) << other;
    EXPECT_FALSE(IsTemporaryFor("..abcdef", ""));
}

TEST(RemoveLeftoverTemporaries, OnlyStaleOnesOfTheNamedFiles) {
    orb::testing::TempDir dir;
    const std::time_t now = 1'900'000'000;
    auto make = [&](const std::string& name, std::time_t mtime) {
        orb::testing::WriteText(dir / name, "half a file");
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
    };
    make(".SWAP.DAT.old001", now - 3600);   // stale: removed
    make(".LOGON.BBS.fUture", now + 7200);  // a clock far off either way: not a save going on
    make(".logon.bbs.recent", now - 20);    // maybe a save at this moment: kept
    make(".OTHER.BBS.abcdef", now - 3600);  // not one of ours: kept
    make(".SWAP.DAT.short", now - 3600);    // not the temporary pattern: kept
    make("SWAP.DAT", now - 3600);           // the file itself, of course, stays
    fs::create_directory(dir / ".SWAP.DAT.folder");
    fs::create_symlink("SWAP.DAT", dir / ".SWAP.DAT.linked");

    EXPECT_EQ(RemoveLeftoverTemporaries(dir.path(), {"SWAP.DAT", "LOGON.BBS"}, now), 2);

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".OTHER.BBS.abcdef", ".SWAP.DAT.folder", ".SWAP.DAT.linked",
                                              ".SWAP.DAT.short", ".logon.bbs.recent", "SWAP.DAT"}));
    EXPECT_EQ(RemoveLeftoverTemporaries(dir / "missing", {"SWAP.DAT"}, now), 0);
}

}  // namespace
}  // namespace orb::swapper
