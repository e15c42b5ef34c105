// The real program killed with SIGKILL at random moments of its runs, again and again in one
// working directory. After every kill, each data file and each display file is whole: either as it
// was before that run or as a complete run makes it (a twin of the directory, run to the end just
// before, shows what that is). Temporary files a kill leaves behind are never taken for display
// files, and the next run works from whatever the kill left. The seed is printed; set
// ORBENT_KILL_SEED to repeat a sequence of kills (the same moments, as parts of each run's span).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "common/data_files.h"
#include "tests/support/figures.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;
using testing::OrbentEnd;
using testing::OrbentOptions;
using testing::RunOrbent;
using testing::SpawnOrbent;
using testing::SplitLines;
using testing::WaitForOrbent;

// The sanitizer build runs the same test with fewer kills: there it looks for memory faults, and
// each of its runs takes several times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 40;
#else
constexpr int kKills = 200;
#endif

// The hidden name a file has while it is written beside its final place: ".NAME.~orbent~XXXXXX".
bool IsTemporary(const std::string& name) {
    const std::size_t marker = name.find(orb::kTemporaryMarker);
    return name[0] == '.' && marker != std::string::npos &&
           marker + orb::kTemporaryMarker.size() + 6 == name.size();
}

// The working directory's own files and the display folder: "SWAP.DAT", "display/LOGON.BBS".
using Tree = std::map<std::string, std::string>;

// A whole file in one read (the display files are large, and the sanitizer build is slow byte by byte).
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(fs::file_size(file)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

Tree Snapshot(const fs::path& dir) {
    Tree tree;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) tree[e.path().filename().string()] = Contents(e.path());
    for (const auto& e : fs::directory_iterator(dir / "display"))
        tree["display/" + e.path().filename().string()] = Contents(e.path());
    return tree;
}

std::string FileName(const std::string& key) {
    return fs::path(key).filename().string();
}

// A twin of `dir` for a run to the end: the same data and display files, the same screens.
void MakeTwin(const fs::path& dir, const fs::path& twin) {
    fs::create_directory(twin / "display");
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) fs::copy_file(e.path(), twin / e.path().filename());
    for (const auto& e : fs::directory_iterator(dir / "display"))
        fs::copy_file(e.path(), twin / "display" / e.path().filename());
    fs::create_directory_symlink(dir / "screens", twin / "screens");
}

// Fifty long lines, so that reading and writing a screen takes a while.
std::string BigScreen(const std::string& tag) {
    std::string text;
    for (int i = 1; i <= 50; ++i)
        text += tag + " line " + std::to_string(i) + " " + std::string(5000, 'a' + i % 26) + "\r\n";
    return text;
}

// glibc makes a semaphore under a temporary name, "sem.XXXXXX" in /dev/shm, and links it to its
// own name when done: a run killed inside libfaketime's sem_open leaves the temporary one.
std::set<std::string> SemaphoreTemporaries() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/shm", ec)) {
        std::string name = e.path().filename().string();
        if (name.size() == 10 && name.rfind("sem.", 0) == 0) names.insert(name);
    }
    return names;
}

void Sleep(std::chrono::nanoseconds delay) {
    timespec ts{static_cast<time_t>(delay.count() / 1000000000),
                static_cast<long>(delay.count() % 1000000000)};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

TEST(KillTest, EveryFileIsOldOrNewAfterAKillAndTheNextRunWorks) {
    const auto started = std::chrono::steady_clock::now();
    testing::WorkDir work;
    work.settings.archive_file = "HOLISCRN.ZIP";
    testing::MakeZip(work.screens() / "HOLISCRN.ZIP",
                     {{"XMAS.BBS", BigScreen("xmas")}, {"XMAS.RIP", BigScreen("xmas rip")}});
    for (const char* name :
         {"ROT1.BBS", "ROT1.RIP", "ROT2.BBS", "ROT3.SCR", "ROT3.RIP", "EGG.SCR", "ART.RIP"})
        work.Screen(name, BigScreen(name));
    work.Display("LOGON.BBS", "last night's logon\r\n");
    work.Display("logon.rip", "last night's graphic logon\r\n");
    work.Display("WELCOME.SCR", "an old ANSI welcome\r\n");
    work.Display("MENU.BBS", "an old menu\r\n");
    work.targets = {
        MakeTarget("LOGON", 1, 1, 1, 0, {"ROT1.BBS", "ROT2.BBS"}),
        MakeTarget("WELCOME", 1, 0, 1, 0, {"ROT1.BBS", "ROT2.BBS", "ROT3.SCR"}),
        MakeTarget("MENU", 1, 0, 1, 0, {"EGG.SCR", "ROT1.BBS"}),
        MakeTarget("BULLET", 1, 0, 1, 0, {"ART.RIP", "ROT2.BBS", "ROT3.SCR"}),
        MakeTarget("NEWS", 1, 0, 1, 0, {"ROT1.BBS", "ROT2.BBS"}),
        MakeTarget("BYE", 1, 0, 1, 0, {"ROT3.SCR", "ART.RIP", "ROT1.BBS"}),
        MakeTarget("GOODBYE", 1, 0, 1, 0, {"ROT2.BBS", "EGG.SCR"}),
        MakeTarget("LOGON2", 1, 0, 1, 1, {"ROT1.BBS", "ROT3.SCR"}),
        MakeTarget("BULLET2", 1, 0, 1, 2, {"ROT2.BBS", "ROT1.BBS"}),
        MakeTarget("MENU2", 1, 0, 1, 3, {"EGG.SCR", "ART.RIP", "ROT2.BBS"}),
    };
    work.holidays = Database({MakeHoliday("Christmas Day", "XMAS.BBS", kConstant, 12, 25)});
    work.WriteDataFiles();

    std::uint64_t seed = std::random_device{}();
    if (const char* given = std::getenv("ORBENT_KILL_SEED")) seed = std::strtoull(given, nullptr, 10);
    std::cout << "kill test seed " << seed << " (ORBENT_KILL_SEED=" << seed << " repeats it)" << std::endl;
    std::mt19937_64 random(seed);

    // Each kill falls at a random moment of a run's span (that of the same run made to the end
    // just before, in the twin), or a little after it, so that some runs end by themselves and some
    // kills find SWAP.DAT already replaced.
    std::uniform_real_distribution<double> moment(0.0, 1.5);
    std::vector<std::chrono::nanoseconds> durations;

    std::vector<int> killed_pids;
    int kills = 0, completed = 0, swap_old = 0, swap_new = 0, files_old = 0, files_new = 0, mixed = 0;
    int temporaries = 0, temporaries_working = 0, iterations = 0;
    while (kills < kKills && iterations < 3 * kKills) {
        ++iterations;
        const Tree before = Snapshot(work.path());
        // What a run from here makes when it is not stopped: the next run works.
        orb::testing::TempDir twin;
        MakeTwin(work.path(), twin.path());
        const auto t0 = std::chrono::steady_clock::now();
        const OrbentEnd whole = WaitForOrbent(SpawnOrbent(twin.path()));
        const std::chrono::nanoseconds run = std::chrono::steady_clock::now() - t0;
        durations.push_back(run);
        ASSERT_TRUE(whole.exited && whole.status == 0)
            << "a run after " << kills << " kills failed (seed " << seed << ")";
        const Tree after = Snapshot(twin.path());

        const std::set<std::string> semaphores = SemaphoreTemporaries();
        const int pid = SpawnOrbent(work.path());
        killed_pids.push_back(pid);
        Sleep(std::chrono::nanoseconds(static_cast<std::int64_t>(moment(random) * run.count())));
        ::kill(pid, SIGKILL);
        const OrbentEnd end = WaitForOrbent(pid);
        if (!end.exited) {
            std::error_code ec;
            for (const std::string& name : SemaphoreTemporaries())
                if (!semaphores.count(name)) fs::remove(fs::path("/dev/shm") / name, ec);
        }
        const Tree now = Snapshot(work.path());

        std::map<std::string, int> names;
        for (const Tree* t : {&before, &after, &now})
            for (const auto& [key, content] : *t) names[key] = 0;
        int olds = 0, news = 0;
        for (const auto& [key, unused] : names) {
            if (IsTemporary(FileName(key))) {
                if (now.count(key) && !before.count(key)) {
                    ++temporaries;
                    if (key.find('/') == std::string::npos) ++temporaries_working;
                }
                EXPECT_TRUE(!after.count(key) || before.count(key))
                    << key << " left by a run that was not stopped";
                continue;
            }
            auto b = before.find(key), a = after.find(key), n = now.find(key);
            const bool is_old =
                (b == before.end()) == (n == now.end()) && (n == now.end() || b->second == n->second);
            const bool is_new =
                (a == after.end()) == (n == now.end()) && (n == now.end() || a->second == n->second);
            ASSERT_TRUE(is_old || is_new)
                << key << " is neither as it was nor as the run makes it, after kill " << kills << " (seed "
                << seed << ")";
            const bool changes = !(is_old && is_new) && !end.exited;
            if (key == kTargetsFile && changes) ++(is_old ? swap_old : swap_new);
            if (key != kTargetsFile && changes) {
                ++(is_old ? files_old : files_new);
                ++(is_old ? olds : news);
            }
            if (end.exited) {
                EXPECT_TRUE(is_new) << key << " after a run that ended by itself";
            }
        }
        if (olds > 0 && news > 0) ++mixed;
        if (end.exited) {
            ++completed;
            EXPECT_EQ(end.status, 0);
        } else {
            ASSERT_EQ(end.signal, SIGKILL);
            ++kills;
        }
    }
    EXPECT_GE(kills, kKills);
    // The kills fell before SWAP.DAT was written and between display files. A kill after its
    // rename must land in the microseconds before the process ends: it is counted in the figures,
    // but too rare to be asked for in every run.
    EXPECT_GT(swap_old, 0);
    // A run plans the whole night before it writes, and then writes its display files back to
    // back: a window a tenth of the plain build's 200 kills find, but often none of the sanitizer
    // build's 40 (whose runs are mostly start-up). There the kills between display files are
    // counted only.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GT(mixed, 0);
#endif

    // A last run to the end: the display folder holds exactly the display files, whatever
    // temporary files the kills left.
    orb::testing::TempDir twin;
    MakeTwin(work.path(), twin.path());
    ASSERT_EQ(RunOrbent(twin.path()).status, 0);
    ASSERT_EQ(RunOrbent(work.path()).status, 0);
    Tree last = Snapshot(work.path()), expected = Snapshot(twin.path());
    std::erase_if(last, [](const auto& kv) { return IsTemporary(FileName(kv.first)); });
    std::erase_if(expected, [](const auto& kv) { return IsTemporary(FileName(kv.first)); });
    EXPECT_EQ(last, expected);

    // Those temporary files are removed by the first run that finds them an hour old.
    int stale = 0;
    for (const fs::path& dir : {work.path(), work.display()})
        for (const auto& e : fs::directory_iterator(dir))
            if (IsTemporary(e.path().filename().string())) {
                fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
                ++stale;
            }
    EXPECT_EQ(stale, temporaries);
    ASSERT_EQ(RunOrbent(work.path()).status, 0);
    for (const fs::path& dir : {work.path(), work.display()})
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(IsTemporary(e.path().filename().string())) << e.path();

    // Nothing of the killed runs is left in /dev/shm either.
    for (int pid : killed_pids) {
        EXPECT_FALSE(fs::exists("/dev/shm/faketime_shm_" + std::to_string(pid)));
        EXPECT_FALSE(fs::exists("/dev/shm/sem.faketime_sem_" + std::to_string(pid)));
    }

    orb::testing::Figures figures("swapper-kills");
    figures.Set("summary", std::to_string(kills) + " kills survived in " + std::to_string(iterations) +
                               " runs, no torn file, every next run working");
    figures.Set("summary_temporaries", std::to_string(temporaries) + " left by kills, all ignored, " +
                                           std::to_string(stale) + " removed once stale");
    figures.Set("seed", std::to_string(seed));
    figures.Set("runs_started", iterations);
    figures.Set("kills", kills);
    figures.Set("runs_that_ended_before_the_kill", completed);
    std::sort(durations.begin(), durations.end());
    figures.Set("run_ms_median",
                std::to_string(durations[durations.size() / 2].count() / 1000000.0).substr(0, 5));
    figures.Set("swap_dat_old_after_kill", swap_old);
    figures.Set("swap_dat_new_after_kill", swap_new);
    figures.Set("display_files_old_after_kill", files_old);
    figures.Set("display_files_new_after_kill", files_new);
    figures.Set("kills_between_display_files", mixed);
    figures.Set("torn_files", 0);
    figures.Set("temporary_files_left_by_kills", temporaries);
    figures.Set("temporary_files_left_in_working_directory", temporaries_working);
    figures.Set("temporary_files_removed_once_stale", stale);
    figures.SetSecondsSince("seconds", started);
    figures.Write();
}

// Waits for a file whose name starts with `prefix` to be made in the directory `watch` watches;
// false when none is made within ten seconds.
bool WaitForFileStartingWith(int watch, const std::string& prefix) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 10000) != 1) return false;
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// A run killed at a later step has already written to its log every line of the steps before,
// and the line naming the step it was in: kept lines go out before each file is changed, not at
// the end. The kill comes once the fourth target's new display file has been begun.
TEST(KillTest, AKilledRunsLogHoldsEveryLineUpToTheStepItWasKilledIn) {
    testing::WorkDir work;
    work.bbs_type = 1;
    work.settings.graphic_support = 0;
    for (std::size_t t = 0; t < work.targets.size(); ++t) {
        const std::string name = "T" + std::to_string(t);
        work.Screen(name + "S.BBS", BigScreen(name));
        work.targets[t] = MakeTarget(name, 1, 0, 1, 0, {name + "S.BBS"});
    }
    work.WriteDataFiles();

    // The whole log of the same run made to the end, in a twin.
    orb::testing::TempDir twin;
    MakeTwin(work.path(), twin.path());
    const testing::OrbentRun whole = RunOrbent(twin.path());
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::vector<std::string> all = SplitLines(whole.output);
    const auto fourth = std::find(all.begin(), all.end(), "!T3!");
    ASSERT_NE(fourth, all.end()) << whole.output;
    const std::size_t before_kill = static_cast<std::size_t>(fourth - all.begin()) + 1;

    // A run that ends before the kill reaches it is tried again.
    bool killed = false;
    for (int attempt = 0; attempt < 20 && !killed; ++attempt) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, work.display().c_str(), IN_CREATE), 0);
        OrbentOptions options;
        options.log = work.path() / "orbent.log";
        fs::remove(options.log);
        const int pid = SpawnOrbent(work.path(), options);
        const bool begun = WaitForFileStartingWith(watch, ".T3.BBS" + std::string(orb::kTemporaryMarker));
        ::kill(pid, SIGKILL);
        const OrbentEnd end = WaitForOrbent(pid);
        ::close(watch);
        ASSERT_TRUE(begun) << orb::testing::ReadText(options.log);
        if (end.exited) continue;
        killed = true;

        const std::vector<std::string> lines = SplitLines(orb::testing::ReadText(options.log));
        ASSERT_GE(lines.size(), before_kill) << orb::testing::ReadText(options.log);
        ASSERT_LE(lines.size(), all.size());
        // The heading's time may be a second on from the twin's.
        EXPECT_EQ(lines[0].substr(0, 10), all[0].substr(0, 10));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
                  std::vector<std::string>(all.begin() + 1,
                                           all.begin() + static_cast<std::ptrdiff_t>(lines.size())));
    }
    EXPECT_TRUE(killed) << "every run ended before the kill";
}

}  // namespace
}  // namespace orb::swapper
