#include "common/shared_library.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace orb {
namespace {

TEST(SharedLibrary, LoadsBySonameAndSaysWhatIsMissing) {
    std::string why;
    std::optional<SharedLibrary> zlib = SharedLibrary::Load("libz.so.1", why);
    ASSERT_TRUE(zlib) << why;
    const char* (*version)() = nullptr;
    ASSERT_TRUE(zlib->Find("zlibVersion", version, why)) << why;
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");

    int (*none)() = nullptr;
    EXPECT_FALSE(zlib->Find("no_such_function", none, why));
    EXPECT_EQ(why, "libz.so.1 lacks no_such_function");

    EXPECT_FALSE(SharedLibrary::Load("libno-such-library.so.9", why));
    EXPECT_EQ(why, "not installed");

    // A file that is there but is no library: the dynamic loader's own reason.
    orb::testing::TempDir dir;
    orb::testing::WriteText(dir / "libfake.so.1", "not a library");
    EXPECT_FALSE(SharedLibrary::Load((dir / "libfake.so.1").string(), why));
    EXPECT_NE(why, "not installed");
    EXPECT_NE(why.find("libfake.so.1"), std::string::npos) << why;
}

}  // namespace
}  // namespace orb
