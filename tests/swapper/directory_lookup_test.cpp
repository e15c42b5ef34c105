#include "swapper/archive/directory_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "common/cp437.h"
#include "common/utilities.h"
#include "tests/support/temp_dir.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

Names SortedListing(const fs::path& dir) {
    Names names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The lookup as a scan of the whole sorted listing does it, name by name: the exact bytes first,
// then the exact UTF-8 spelling, then the other names of the same text, letter case aside.
Names ScanForVariants(const Names& listing, const std::string& name) {
    Names found;
    bool exact = false;
    if (IsAscii(name)) {
        for (const std::string& entry : listing) {
            if (entry == name) {
                exact = true;
            } else if (EqualsIgnoreCase(entry, name)) {
                found.push_back(entry);
            }
        }
        if (exact) found.insert(found.begin(), name);
        return found;
    }
    const std::string key = CaselessNameKey(name, NameEncoding::kCp437);
    const std::string utf8 = NameText(name, NameEncoding::kCp437);
    bool utf8_exact = false;
    for (const std::string& entry : listing) {
        if (entry == name) {
            exact = true;
        } else if (entry == utf8) {
            utf8_exact = true;
        } else if (!IsAscii(entry) && CaselessNameKey(entry, NameEncoding::kUtf8) == key) {
            found.push_back(entry);
        }
    }
    if (utf8_exact) found.insert(found.begin(), utf8);
    if (exact) found.insert(found.begin(), name);
    return found;
}

// A folder with letter-case twins, hidden names, a directory, and names spelt in UTF-8, in code
// page 437 bytes ("f\x88te" is "fête", "\x82t\x82" is "été") and in bytes that are valid UTF-8 of
// other text ("\xc3\xa9" is "é" in UTF-8 but two other characters in code page 437).
const Names kOnDisk = {
    "LOGON.BBS", "logon.bbs", "Logon.Bbs", ".LOGON.BBS", ".logon.bbs.a1b2c3", "LOGON.RIP", "MAIN.SCR",
    "F\xc3\x8aTE.BBS", "f\xc3\xaate.bbs", "f\x88te.bbs", "F\x88TE.bbs",
    "\xc3\x89T\xc3\x89.BBS", "\x82t\x82.bbs", "\xc3\xa9T\xc3\xa9.BBS", "\xe2\x94\x9c\xe2\x8c\x90T.BBS",
};

const Names kAsked = {
    "LOGON.BBS", "logon.BBS", "lOGON.bbs", ".logon.bbs", ".LOGON.BBS.A1B2C3", "logon.rip", "Logon",
    "LOGON.SCR", "logon.dir", "main.scr", "F\x88TE.BBS", "f\x88te.bbs", "f\x88TE.BBS", "\x90T\x90.BBS",
    "\x82t\x82.bbs", "\xc3\xa9T\xc3\xa9.BBS", "\xc3\xa9t\xc3\xa9.bbs", "\xc3\xa9T.BBS", "missing.bbs", "",
};

class DirectoryIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& name : kOnDisk) orb::testing::WriteText(dir / name, "x");
        fs::create_directory(dir / "logon.dir");
        fs::create_directory(dir / "Logon.Rip");
        fs::create_symlink("LOGON.BBS", dir / "linked.bbs");
    }

    void ExpectSameAsAScan(const DirectoryIndex& index, const std::string& when) {
        const Names listing = SortedListing(dir.path());
        for (const std::string& name : kAsked) {
            const Names scanned = ScanForVariants(listing, name);
            EXPECT_EQ(index.Variants(name), scanned) << when << ": " << name;
            std::optional<std::string> first;
            if (!scanned.empty()) first = scanned.front();
            EXPECT_EQ(index.Find(name), first) << when << ": " << name;
            EXPECT_EQ(index.Contains(name), std::binary_search(listing.begin(), listing.end(), name))
                << when << ": " << name;
        }
    }

    orb::testing::TempDir dir;
};

TEST_F(DirectoryIndexTest, AnswersAsAScanOfTheListingDoes) {
    DirectoryIndex index(dir.path());
    ExpectSameAsAScan(index, "read once");

    // Found before any read by their exact spellings; read when a name needs more.
    DirectoryIndex lazy(dir.path());
    EXPECT_EQ(lazy.Find("f\x88te.bbs"), "f\x88te.bbs");
    EXPECT_EQ(lazy.Find("\x90T\x90.BBS"), "\xc3\x89T\xc3\x89.BBS");
    ExpectSameAsAScan(lazy, "read on demand");

    EXPECT_EQ(index.KindOf("LOGON.BBS"), DirectoryIndex::Kind::kFileOrLink);
    EXPECT_EQ(index.KindOf("linked.bbs"), DirectoryIndex::Kind::kFileOrLink);
    EXPECT_EQ(index.KindOf("Logon.Rip"), DirectoryIndex::Kind::kOther);
}

TEST(DirectoryIndex, UnreadableDirectory) {
    orb::testing::TempDir dir;
    orb::testing::WriteText(dir / "LOGON.BBS", "x");
    fs::permissions(dir.path(), fs::perms::owner_exec);
    if (::access(dir.path().c_str(), R_OK) == 0) GTEST_SKIP() << "the directory stays readable (root)";
    DirectoryIndex index(dir.path());
    EXPECT_EQ(index.Variants("logon.bbs"), Names{});
    EXPECT_EQ(index.Find("LOGON.BBS"), "LOGON.BBS");  // the exact name is still found
    EXPECT_EQ(index.Find("logon.bbs"), std::nullopt);
}

}  // namespace
}  // namespace orb::swapper
