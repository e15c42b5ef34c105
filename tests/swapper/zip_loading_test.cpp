// libzip costs a run its loading (libcrypto with it), so a night of stored and deflated screens
// must never load it: the dynamic loader's own account of real runs (LD_DEBUG=libs) says which
// libraries each one loaded.
#include <gtest/gtest.h>

#include "common/data_files.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

using testing::ZipEntry;

TEST(ZipLoading, APlainNightNeverLoadsLibzipAndABzip2ScreenDoes) {
    for (const ZipEntry::Method method : {ZipEntry::kDeflate, ZipEntry::kBzip2}) {
        const bool bzip2 = method == ZipEntry::kBzip2;
        testing::WorkDir work;
        testing::MakeZip(work.screens() / "HOLISCRN.ZIP",
                         {{"XMAS.BBS", "first\r\nMerry Christmas\r\n", method},
                          {"XMAS.RIP", "!|rip\r\n", ZipEntry::kStore},
                          {"SPRING.BBS", "not tonight\r\n"}});
        work.settings.archive_file = "HOLISCRN.ZIP";
        work.targets[0] = testing::MakeTarget("LOGON", 1, 1, 0, 0, {"PLAIN.BBS"});
        work.holidays =
            testing::Database({testing::MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
        work.WriteDataFiles();

        testing::OrbentOptions options;
        options.env = {"LD_DEBUG=libs"};
        const testing::OrbentRun run = testing::RunOrbent(work.path(), options);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(orb::testing::ReadText(work.display() / "LOGON.BBS"), "@CLS@@0F@\r\nMerry Christmas\r\n");
        EXPECT_EQ(orb::testing::ReadText(work.display() / "LOGON.RIP"), "!|rip\r\n");
        // The loader names every library it looks for, loaded with the program or by dlopen.
        ASSERT_NE(run.output.find("find library=libc.so.6"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("libzip.so.4") != std::string::npos, bzip2) << run.output;
        EXPECT_EQ(run.output.find("libcrypto") != std::string::npos, bzip2) << run.output;
    }
}

}  // namespace
}  // namespace orb::swapper
