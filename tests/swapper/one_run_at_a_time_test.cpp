// Runs in one working directory at the same time: each holds the run lock for its whole length, a
// second waits for it, and one that waits in vain changes nothing and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/run_lock.h"
#include "swapper/run/run.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/recording_output.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::MakeTarget;
using testing::WorkDir;

// LOGON steps through twenty screens in sequence; each run moves it one on.
void TwentyStepRotation(WorkDir& work) {
    std::vector<std::string> screens;
    for (int s = 1; s <= 20; ++s) {
        screens.push_back("S" + std::to_string(s) + ".BBS");
        work.Screen(screens.back(), "first\r\nscreen " + std::to_string(s) + "\r\n");
    }
    work.settings.graphic_support = 0;
    work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, screens);
    work.WriteDataFiles();
}

TEST(OneRunAtATime, EightRunsStartedTogetherMoveTheRotationOncePerRunThatCompletes) {
    WorkDir work;
    TwentyStepRotation(work);
    std::vector<int> pids;
    for (int i = 0; i < 8; ++i) pids.push_back(testing::SpawnOrbent(work.path()));
    int completed = 0;
    for (int pid : pids) {
        const testing::OrbentEnd end = testing::WaitForOrbent(pid);
        ASSERT_TRUE(end.exited);
        EXPECT_TRUE(end.status == 0 || end.status == 1) << end.status;  // 1: waited in vain, and said so
        completed += end.status == 0;
    }
    // Each run waits seconds for the one before; eight short runs all get their turn.
    EXPECT_EQ(completed, 8);
    EXPECT_EQ(LoadTargets(work.path() / kTargetsFile)[0].last_copied, completed);
    EXPECT_EQ(orb::testing::ReadText(work.display() / "LOGON.BBS"),
              "@CLS@@0F@\r\nscreen " + std::to_string(completed) + "\r\n");
}

TEST(OneRunAtATime, ARunThatFindsTheLockHeldWaitsThenChangesNothingAndSaysWhy) {
    WorkDir work;
    TwentyStepRotation(work);
    work.Display("LOGON.BBS", "last night's\r\n");
    const std::vector<std::uint8_t> swap_before = orb::testing::ReadBytes(work.path() / kTargetsFile);
    std::optional<RunLock> held = RunLock::Take(work.path(), 0ms);  // a run going on, or orbcfg saving
    ASSERT_TRUE(held);

    testing::RecordingOutput out;
    Clock clock;
    clock.today = [] { return Date{2026, 7, 14}; };
    clock.lock_wait = 200ms;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunSwapper(out, work.path(), clock), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);

    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"Another run is going on in this working directory (it holds "
                                        "ORBENT.LCK); this one waited for it and changed nothing."}));
    EXPECT_EQ(out.heading.substr(0, 10), "2026-07-14");  // a log of many nights tells which one it was
    EXPECT_EQ(orb::testing::ReadBytes(work.path() / kTargetsFile), swap_before);
    EXPECT_EQ(orb::testing::ReadText(work.display() / "LOGON.BBS"), "last night's\r\n");

    held.reset();
    testing::RecordingOutput next;
    EXPECT_EQ(RunSwapper(next, work.path(), clock), 0);
    EXPECT_EQ(LoadTargets(work.path() / kTargetsFile)[0].last_copied, 1);
}

// A run started in a folder that is no working directory fails as it always did, and leaves no
// lock file behind there.
TEST(OneRunAtATime, NoLockFileWhereThereAreNoSettings) {
    orb::testing::TempDir elsewhere;
    testing::RecordingOutput out;
    EXPECT_EQ(RunSwapper(out, elsewhere.path()), 1);
    EXPECT_TRUE(out.Has(" You are missing ORBENT.INI from the "));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

}  // namespace
}  // namespace orb::swapper
