// orbbench-data: builds a benchmark working directory.
//
//   orbbench-data DIR ENTRIES [EXTRA]
//
// DIR gets the four data files, screens/HOLISCRN.ZIP with ENTRIES entries (ENTRIES / 2 ASCII
// screens and their RIP companions) and an empty display/. Ten targets are active, flagged for
// holidays, with graphic support on; the holiday database holds 400 records, ten of them dated
// today, so that every target installs a holiday screen and its companion from the archive.
// DIR/plan.txt lists, one line per target in hand-out order, the target name, the screen and the
// companion: the same file work for the shell baseline (bench/baseline.sh). With EXTRA, the display
// directory gets EXTRA other files and the Source directory EXTRA loose screens, as on a big board
// (a whole text folder, a sysop's art collection).
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/records.h"

namespace fs = std::filesystem;
using namespace orb;

namespace {

constexpr int kTargets = 10;
constexpr int kHolidays = 400;

std::string ScreenName(int n, const char* type) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d.%s", n, type);
    return name;
}

// A small ASCII screen with colour codes, a few hundred bytes like a real one.
std::string ScreenText(int n) {
    std::string text = "Screen " + std::to_string(n) + " (first line, replaced)\r\n";
    for (int line = 1; line <= 12; ++line)
        text += "@0" + std::string(1, "ABCDEF"[line % 6]) + "@  Holiday screen " + std::to_string(n) +
                ", line " + std::to_string(line) + "  ******************\r\n";
    return text;
}

std::string RipText(int n) {
    return "!|*|c0F|@5B2KHoliday " + std::to_string(n) + "|#|#|#\r\n";
}

void MakeArchive(const fs::path& file, int screens) {
    int error = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (za == nullptr) throw std::runtime_error("cannot create " + file.string());
    for (int n = 1; n <= screens; ++n) {
        for (bool rip : {false, true}) {
            std::string text = rip ? RipText(n) : ScreenText(n);
            void* copy = std::malloc(text.size());
            std::memcpy(copy, text.data(), text.size());
            zip_source_t* source = zip_source_buffer(za, copy, text.size(), 1);
            if (zip_file_add(za, ScreenName(n, rip ? "RIP" : "BBS").c_str(), source, ZIP_FL_ENC_RAW) < 0)
                throw std::runtime_error(zip_strerror(za));
        }
    }
    if (zip_close(za) != 0) throw std::runtime_error(zip_strerror(za));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: orbbench-data DIR ENTRIES [EXTRA]\n";
        return 2;
    }
    try {
        fs::path dir = argv[1];
        int screens = std::max(kTargets, std::stoi(argv[2]) / 2);
        fs::create_directories(dir / "screens");
        fs::create_directories(dir / "display");

        Settings s = Settings::Blank();
        s.source_path = "screens";
        s.target_path = "display";
        s.archive_file = "HOLISCRN.ZIP";
        s.ansi_screen = "SCR";
        s.ascii_screen = "BBS";
        s.graphic_screen = "RIP";
        s.graphic_support = 1;
        WriteSettings(s, dir / kSettingsFile);
        WriteBbsType(2, dir / kBbsTypeFile);

        Targets targets;
        targets.fill(TargetRecord::Blank());
        for (int t = 0; t < kTargets; ++t) {
            TargetRecord& target = targets[static_cast<std::size_t>(t)];
            char name[9];
            std::snprintf(name, sizeof name, "DISP%02d", t + 1);
            target.target_name = name;
            target.on_off = 1;
            target.flagged = 1;
            target.sequence_type = 1;
            for (int k = 0; k < TargetRecord::kScreens; ++k)
                target.swap_screens[static_cast<std::size_t>(k)] =
                    ScreenName(1 + (t * 20 + k) % screens, "BBS");
        }
        SaveTargets(targets, dir / kTargetsFile);

        // 400 Constant holidays spread over the year, ten of them on today's date.
        Date today = ReadToday();
        std::vector<HolidayRecord> holidays;
        std::vector<std::string> today_titles;
        for (int i = 0; i < kHolidays; ++i) {
            HolidayRecord h = HolidayRecord::Blank();
            h.holiday_name = "Holiday " + std::to_string(i + 1);
            h.screen_title = ScreenName(1 + i % screens, "BBS");
            h.screen_type = kConstant;
            bool on_today = i % (kHolidays / kTargets) == 7;
            h.month = static_cast<std::int16_t>(on_today ? today.month : 1 + i % 12);
            h.day = static_cast<std::int16_t>(on_today ? today.day : 1 + (i * 7) % 28);
            if (!on_today && h.month == today.month && h.day == today.day)
                h.day = static_cast<std::int16_t>(h.day % 28 + 1);
            if (on_today) today_titles.push_back(h.screen_title);
            holidays.push_back(h);
        }
        holidays[0].screen_type = kDefault;  // record 1 holds the count
        holidays[0].month = kHolidays;
        SaveHolidays(holidays, dir / kHolidaysFile);

        MakeArchive(dir / "screens" / "HOLISCRN.ZIP", screens);
        const int extra = argc == 4 ? std::stoi(argv[3]) : 0;
        for (int n = 1; n <= extra; ++n) {
            char name[24];
            std::snprintf(name, sizeof name, "TXT%05d.ANS", n);
            std::ofstream(dir / "display" / name, std::ios::binary) << ScreenText(n);
            std::snprintf(name, sizeof name, "ART%05d.ANS", n);
            std::ofstream(dir / "screens" / name, std::ios::binary) << ScreenText(n);
        }

        // The first flagged target gets the holiday that comes last in the dated list.
        std::ofstream plan(dir / "plan.txt");
        for (int t = 0; t < kTargets; ++t) {
            std::string title = today_titles[today_titles.size() - 1 - static_cast<std::size_t>(t)];
            plan << targets[static_cast<std::size_t>(t)].target_name.substr(0, 6) << " " << title << " "
                 << title.substr(0, title.size() - 3) << "RIP\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "orbbench-data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
