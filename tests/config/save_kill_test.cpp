// The configuration program's saves killed with SIGKILL at random moments. A child process saves
// over and over: the target editor and the settings editor driven on the scripted console (the
// first target's switch and Graphic Support toggled, then OK and confirm), the holiday database
// through SaveHolidays, a long and a short one in turn, and then through the holiday editor (the
// first listed holiday's On/Off Switch toggled, then Save). After every kill each of the four
// files is one of the contents those saves make, never anything else, and loads again. The seed is
// printed; set ORBENT_KILL_SEED to repeat a sequence of kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "common/data_files.h"
#include "common/utilities.h"
#include "config/holiday_editor.h"
#include "config/settings_editor.h"
#include "config/target_editor.h"
#include "tests/support/figures.h"
#include "tests/support/holiday_records.h"
#include "tests/support/recording_console.h"
#include "tests/support/temp_dir.h"
#include "ui/scripted_console.h"

namespace orb::config {
namespace {

namespace fs = std::filesystem;
using Content = std::vector<std::uint8_t>;

constexpr int kKills = 200;

constexpr int kSavesPerRound = 5;  // SWAP.DAT, ORBENT.INI, BBSTYPE.DAT, ORBENT.DAT twice

// One round of the child: the target and settings editors save once each, then the holiday
// database is saved whole and again from the holiday editor.
// `saved` is called after each editor's visit and each save of the database.
void SaveRound(
    const fs::path& dir, bool long_database, const std::vector<HolidayRecord>& long_db,
    const std::vector<HolidayRecord>& short_db, const std::function<void()>& saved = [] {}) {
    {
        ui::ScriptedConsole console;
        ProgramState state(console, dir);
        console.Key("\r");  // target 1's form
        console.Extended(ui::key::kDown);
        console.Key("\r");  // its On/Off Switch toggled
        for (int i = 0; i < 6; ++i) console.Extended(ui::key::kDown);
        console.Key("\r");  // Done
        for (int i = 0; i < 11; ++i) console.Extended(ui::key::kDown);
        console.Key("\r");  // OK
        console.Key("\r");  // "Are you sure?" OK
        TargetEditor(state);
    }
    saved();
    {
        ui::ScriptedConsole console;
        ProgramState state(console, dir);
        for (int i = 0; i < 8; ++i) console.Extended(ui::key::kDown);
        console.Key("\r");  // Graphic Support toggled
        for (int i = 0; i < 4; ++i) console.Extended(ui::key::kDown);
        console.Key("\r");  // OK
        console.Key("\r");  // "Are you sure?" OK
        SettingsEditor(state);
    }
    saved();
    SaveHolidays(long_database ? long_db : short_db, dir / kHolidaysFile);
    saved();
    {
        orb::testing::RecordingConsole console{false, orb::testing::RecordingConsole::HandedTo::kProgram};
        ProgramState state(console, dir);
        console.Down(1);
        console.Enter();  // Edit
        console.Pause(0.1);
        console.Enter();  // the first row of the list
        console.Pause(0.1);
        console.Down(3);
        console.Enter();  // its On/Off Switch toggled
        console.Pause(0.1);
        console.Down(7);
        console.Enter();  // the form done
        console.Pause(0.1);
        console.Esc();  // out of the list
        console.Pause(0.1);
        console.Down(5);
        console.Enter();  // Save
        HolidayEditor(state);
    }
    saved();
}

std::vector<HolidayRecord> Holidays(int count, const std::string& name) {
    std::vector<HolidayRecord> holidays;
    for (int i = 0; i < count; ++i)
        holidays.push_back(orb::testing::MakeHoliday(name + " " + std::to_string(i + 1), "",
                                                     i == 0 ? kDefault : kConstant,
                                                     i == 0 ? count : 1 + i % 12, 1 + i % 28));
    return holidays;
}

// A file's bytes as text, the key of the sets of contents below.
std::string Bytes(const fs::path& file) {
    Content bytes = orb::testing::ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

void Sleep(std::chrono::nanoseconds delay) {
    timespec ts{static_cast<time_t>(delay.count() / 1000000000),
                static_cast<long>(delay.count() % 1000000000)};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// The hidden, marked name a file has while it is written beside its final place.
bool IsTemporary(const std::string& name) {
    const std::size_t marker = name.find(kTemporaryMarker);
    return name[0] == '.' && marker != std::string::npos &&
           marker + kTemporaryMarker.size() + 6 == name.size();
}

TEST(SaveKillTest, EachFileIsOneOfItsSavedContentsAfterAKill) {
    const auto started = std::chrono::steady_clock::now();
    orb::testing::TempDir dir;
    const std::vector<HolidayRecord> long_db = Holidays(30, "Long"), short_db = Holidays(5, "Short");

    // The files as the sysop has them, with bytes past the records that every save must keep.
    Settings settings = Settings::Blank();
    settings.sysop_name = "Kill Test Sysop";
    settings.graphic_support = 1;
    const auto encoded = settings.Encode();
    Content ini(encoded.begin(), encoded.end());
    ini.insert(ini.end(), {'T', 'A', 'I', 'L'});
    orb::testing::WriteBytes(dir / kSettingsFile, ini);
    orb::testing::WriteBytes(dir / kBbsTypeFile, {3, 0, 'x'});
    Targets targets;
    targets.fill(TargetRecord::Blank());
    targets[0].target_name = "LOGON";
    targets[0].on_off = 1;
    targets[0].swap_screens[0] = "XMAS.BBS";
    SaveTargets(targets, dir / kTargetsFile);
    SaveHolidays(Holidays(40, "Original"), dir / kHolidaysFile);

    // Every content the saves can give each file: found by saving in this process, round after
    // round, until nothing new turns up (the toggles have period two, the databases too).
    std::map<std::string, std::set<std::string>> valid;
    {
        orb::testing::TempDir probe;
        for (const char* name : {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile})
            fs::copy_file(dir / name, probe / name);
        for (const char* name : {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile})
            valid[name].insert(Bytes(probe / name));
        for (int round = 0; round < 4; ++round)
            SaveRound(probe.path(), round % 2 == 0, long_db, short_db, [&] {
                for (const char* name : {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile})
                    valid[name].insert(Bytes(probe / name));
            });
    }
    ASSERT_EQ(valid[kTargetsFile].size(), 2u);  // switch on and off
    ASSERT_EQ(valid[kSettingsFile].size(),
              3u);  // the original, then with the defaults and Graphic Support off or on
    ASSERT_EQ(valid[kBbsTypeFile].size(), 1u);  // written each time, always the same
    // The original, then the long and the short one, each also with its first holiday toggled.
    ASSERT_EQ(valid[kHolidaysFile].size(), 5u);

    std::uint64_t seed = std::random_device{}();
    if (const char* given = std::getenv("ORBENT_KILL_SEED")) seed = std::strtoull(given, nullptr, 10);
    std::cout << "save kill test seed " << seed << " (ORBENT_KILL_SEED=" << seed << " repeats it)"
              << std::endl;
    std::mt19937_64 random(seed);

    // How long one round takes; the kills fall within the first few rounds of a child.
    auto t0 = std::chrono::steady_clock::now();
    SaveRound(dir.path(), true, long_db, short_db);
    SaveRound(dir.path(), false, long_db, short_db);
    const auto round = (std::chrono::steady_clock::now() - t0) / 2;
    std::uniform_int_distribution<std::int64_t> delay(0, round.count() * 4);

    std::map<std::string, std::map<int, int>> seen;  // file -> which content -> kills
    int kills = 0, rounds = 0, temporaries = 0;
    bool long_next = true;
    while (kills < kKills) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            try {
                for (bool long_database = long_next;; long_database = !long_database) {
                    SaveRound(dir.path(), long_database, long_db, short_db);
                    char done = 1;
                    if (::write(progress[1], &done, 1) != 1) ::_exit(4);
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(progress[1]);
        Sleep(std::chrono::nanoseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child stopped by itself";
        char buffer[4096];
        ssize_t n;
        int done = 0;
        while ((n = ::read(progress[0], buffer, sizeof buffer)) > 0) done += static_cast<int>(n);
        ::close(progress[0]);
        rounds += done;
        if (done % 2 == 1) long_next = !long_next;
        ++kills;

        for (const char* name : {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile}) {
            std::string now = Bytes(dir / name);
            auto it = valid[name].find(now);
            ASSERT_NE(it, valid[name].end())
                << name << " is none of its saved contents after kill " << kills << " (seed " << seed << ")";
            ++seen[name][static_cast<int>(std::distance(valid[name].begin(), it))];
        }
        // ... and every one loads.
        (void)ReadSettings(dir / kSettingsFile);
        EXPECT_EQ(ReadBbsType(dir / kBbsTypeFile), 3);
        EXPECT_EQ(Trim(LoadTargets(dir / kTargetsFile)[0].target_name), "LOGON");
        EXPECT_GE(LoadHolidays(dir / kHolidaysFile).size(), 5u);
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (IsTemporary(e.path().filename().string())) {
                ++temporaries;
                fs::remove(e.path());  // counted once: the next save would not remove it
            }
    }
    // The kills found SWAP.DAT and ORBENT.DAT in both states of the rounds.
    EXPECT_EQ(seen[kTargetsFile].size(), 2u);
    EXPECT_GE(seen[kHolidaysFile].size(), 2u);

    orb::testing::Figures figures("config-save-kills");
    figures.Set("summary", std::to_string(kills) + " kills survived during " +
                               std::to_string(rounds * kSavesPerRound) +
                               " saves, every file one of its saved contents");
    figures.Set("seed", std::to_string(seed));
    figures.Set("kills", kills);
    figures.Set("save_rounds_completed", rounds);
    figures.Set("saves_completed", rounds * kSavesPerRound);
    figures.Set("round_ms",
                std::to_string(std::chrono::duration<double, std::milli>(round).count()).substr(0, 5));
    for (const char* name : {kSettingsFile, kBbsTypeFile, kTargetsFile, kHolidaysFile}) {
        std::string states;
        for (const auto& [which, count] : seen[name])
            states += (states.empty() ? "" : "/") + std::to_string(count);
        figures.Set(std::string("kills_per_content_") + name, states);
    }
    figures.Set("torn_files", 0);
    figures.Set("temporary_files_left_by_kills", temporaries);
    figures.SetSecondsSince("seconds", started);
    figures.Write();
}

}  // namespace
}  // namespace orb::config
