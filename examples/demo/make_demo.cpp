// orbdemo-data: builds the demo BBS working directory, and shows what a run left in its display
// directory.
//
//   orbdemo-data make SCREENS DIR   writes ORBENT.INI, BBSTYPE.DAT, SWAP.DAT and ORBENT.DAT into DIR
//                                   from the tables below, HOLISCRN.ZIP (SCREENS/archive/*) and the
//                                   loose screens (SCREENS/loose/*) into DIR/screens, and the BBS's
//                                   current display files (SCREENS/display/*) into DIR/display.
//   orbdemo-data show DIR           lists DIR's display files with their first lines, readable:
//                                   code page 437 as UTF-8, escape characters shown as ^[.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/data_files.h"
#include "common/failure.h"
#include "common/records.h"
#include "common/utilities.h"
#include "swapper/run/load.h"

namespace fs = std::filesystem;
using namespace orb;

namespace {

// ---- The demo board's configuration -------------------------------------------------------------

Settings DemoSettings() {
    Settings s = Settings::Blank();
    s.sysop_name = "Demo Sysop";
    s.bbs_name = "The Holiday Board";
    s.source_path = "screens/";  // relative to the working directory
    s.target_path = "display/";  // the BBS's display directory
    s.archive_file = "HOLISCRN.ZIP";
    s.ansi_screen = "SCR";
    s.ascii_screen = "BBS";
    s.graphic_screen = "RIP";
    s.graphic_support = 1;  // install XMAS.RIP beside XMAS.BBS
    return s;
}

constexpr std::int16_t kWildcat = 2;  // clear-screen "@CLS@", colour "@0F@"

struct TargetRow {
    const char* name;
    int on;        // 1 = swapped every night
    int flagged;   // 1 = shows a holiday screen on holidays
    int sequence;  // 0 = random, 1 = sequential
    std::vector<const char*> screens;
};

const TargetRow kTargets[] = {
    {"LOGON", 1, 1, 1, {"LOGON1.BBS", "LOGON2.BBS", "LOGON3.BBS"}},
    {"WELCOME", 1, 1, 0, {"WELCOME1.SCR", "WELCOME2.SCR", "WELCOME3.SCR"}},
    {"GOODBYE", 1, 0, 1, {"BYE1.BBS", "BYE2.BBS"}},
    {"BULLET1", 0, 0, 1, {"NEWS.BBS"}},  // switched off: never touched
};

// Weekday numbers of Variable holidays: 1 = Friday ... 7 = Thursday.
constexpr int kMonday = 4, kThursday = 7;
constexpr int kLast = 5;  // week 5 = the last week of the month

struct HolidayRow {
    const char* name;
    const char* title;
    ScreenType type;
    int month, day, week, shift;
    int off = 0;   // 0 = on
    int lock = 0;  // 1 = the configuration program will not edit it
};

// Record 1's Month word holds the count; it is written when the file is made. Record 1 is the
// first of the movable holidays' columns, 47 days before Easter.
const HolidayRow kHolidays[] = {
    {"Mardi Gras", "MARDIGRA.BBS", kInternal, 0, 0, 0, 0, 0, 1},
    {"New Year's Day", "NEWYEAR.BBS", kConstant, 1, 1, 0, 0},
    {"Groundhog Day", "GROUNDHG.BBS", kConstant, 2, 2, 0, 0, 1},  // switched off
    {"Valentine's Day", "VALENTIN.SCR", kConstant, 2, 14, 0, 0},
    {"Secretaries' Day", "QZ3225.SCR", kInternal, 0, 0, 0, 0, 0,
     1},  // Wednesday before April's last Saturday
    {"Memorial Day", "MEMORIAL.BBS", kVariable, 5, kMonday, kLast, 0},
    {"Independence Day", "JULY4.SCR", kConstant, 7, 4, 0, 0},
    {"Labor Day", "LABOR.BBS", kVariable, 9, kMonday, 1, 0},
    {"Halloween", "HALLOWN.SCR", kConstant, 10, 31, 0, 0},
    {"Friday the 13th", "QZ3074.BBS", kInternal, 0, 0, 0, 0, 0, 1},  // every Friday the 13th
    {"Thanksgiving", "TURKEY.BBS", kVariable, 11, kThursday, 4, 0},
    {"Black Friday", "SHOPPING.BBS", kVariable, 11, kThursday, 4, 1},  // the day after Thanksgiving
    {"Christmas Eve", "XMASEVE.SCR", kConstant, 12, 24, 0, 0},
    // Two holidays on one day: the first flagged target gets the later one (XMAS.BBS).
    {"Santa's Visit", "SANTA.SCR", kConstant, 12, 25, 0, 0},
    {"Christmas Day", "XMAS.BBS", kConstant, 12, 25, 0, 0},
    {"New Year's Eve", "NYEVE.BBS", kConstant, 12, 31, 0, 0},
};

// ---- Making the working directory ---------------------------------------------------------------

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

void MakeArchive(const fs::path& from, const fs::path& archive) {
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (za == nullptr) throw std::runtime_error("cannot create " + archive.string());
    std::vector<std::string> contents;
    contents.reserve(64);
    for (const fs::path& file : FilesIn(from)) {
        contents.push_back(Slurp(file));
        zip_source_t* source = zip_source_buffer(za, contents.back().data(), contents.back().size(), 0);
        if (zip_file_add(za, file.filename().c_str(), source, ZIP_FL_ENC_RAW) < 0)
            throw std::runtime_error(zip_strerror(za));
    }
    if (zip_close(za) != 0) throw std::runtime_error(zip_strerror(za));
}

void Make(const fs::path& screens, const fs::path& dir) {
    fs::create_directories(dir / "screens");
    fs::create_directories(dir / "display");

    WriteSettings(DemoSettings(), dir / kSettingsFile);
    WriteBbsType(kWildcat, dir / kBbsTypeFile);

    Targets targets;
    targets.fill(TargetRecord::Blank());
    for (std::size_t i = 0; i < std::size(kTargets); ++i) {
        const TargetRow& row = kTargets[i];
        TargetRecord& t = targets[i];
        t.target_name = row.name;
        t.on_off = static_cast<std::int16_t>(row.on);
        t.flagged = static_cast<std::int16_t>(row.flagged);
        t.sequence_type = static_cast<std::int16_t>(row.sequence);
        for (std::size_t s = 0; s < row.screens.size(); ++s) t.swap_screens[s] = row.screens[s];
    }
    SaveTargets(targets, dir / kTargetsFile);

    std::vector<HolidayRecord> holidays;
    for (const HolidayRow& row : kHolidays) {
        HolidayRecord h = HolidayRecord::Blank();
        h.holiday_name = row.name;
        h.screen_title = row.title;
        h.screen_type = row.type;
        h.month = static_cast<std::int16_t>(row.month);
        h.day = static_cast<std::int16_t>(row.day);
        h.week = static_cast<std::int16_t>(row.week);
        h.shift = static_cast<std::int16_t>(row.shift);
        h.on_off = static_cast<std::int16_t>(row.off);
        h.author_lock = static_cast<std::int16_t>(row.lock);
        holidays.push_back(h);
    }
    holidays[0].month = static_cast<std::int16_t>(holidays.size());
    SaveHolidays(holidays, dir / kHolidaysFile);

    MakeArchive(screens / "archive", dir / "screens" / "HOLISCRN.ZIP");
    for (const fs::path& file : FilesIn(screens / "loose"))
        fs::copy_file(file, dir / "screens" / file.filename(), fs::copy_options::overwrite_existing);
    for (const fs::path& file : FilesIn(screens / "display"))
        fs::copy_file(file, dir / "display" / file.filename(), fs::copy_options::overwrite_existing);
}

// ---- Showing the display directory --------------------------------------------------------------

// One line of a screen as readable UTF-8: escape and other control characters as ^X.
std::string Readable(std::string_view line, std::size_t width) {
    std::string out;
    std::size_t shown = 0;
    for (unsigned char c : line) {
        if (shown >= width) {
            out += "...";
            break;
        }
        if (c < 32 || c == 127) {
            out += '^';
            out += static_cast<char>(c == 127 ? '?' : c + 64);
            shown += 2;
        } else {
            AppendUtf8(out, Cp437ToUnicode(c));
            ++shown;
        }
    }
    return out;
}

std::vector<std::string> FirstLines(const std::string& text, std::size_t count, bool& sauce) {
    std::string body = text.substr(0, text.find('\x1a'));
    sauce = body.size() != text.size();
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < body.size() && lines.size() < count) {
        std::size_t end = body.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = body.size();
        lines.push_back(body.substr(pos, end - pos));
        pos = (end + 1 < body.size() && body[end] == '\r' && body[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return lines;
}

void Show(const fs::path& dir) {
    Settings settings = ReadSettings(dir / kSettingsFile);
    fs::path display = dir / swapper::NormalisePath(settings.target_path);
    std::cout << "Display files in " << swapper::NormalisePath(settings.target_path) << " now:\n";
    for (const fs::path& file : FilesIn(display)) {
        std::string text = Slurp(file);
        bool sauce = false;
        std::vector<std::string> lines = FirstLines(text, 3, sauce);
        std::printf("  %-12s %5zu bytes  %s\n", file.filename().c_str(), text.size(),
                    lines.empty() ? "" : Readable(lines[0], 80).c_str());
        for (std::size_t i = 1; i < lines.size(); ++i)
            std::printf("%28s%s\n", "", Readable(lines[i], 80).c_str());
        if (sauce) std::printf("%28s(then ^Z and a SAUCE record, kept as they were)\n", "");
    }
    std::cout << "Rotations in SWAP.DAT (Last Copied):";
    for (const TargetRecord& t : LoadTargets(dir / kTargetsFile))
        if (!Trim(t.target_name).empty()) std::cout << "  " << Trim(t.target_name) << " " << t.last_copied;
    std::cout << "\n";
}

int Usage() {
    std::cerr << "usage: orbdemo-data make SCREENS DIR\n       orbdemo-data show DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "make") {
            Make(args[1], args[2]);
        } else if (args.size() == 2 && args[0] == "show") {
            Show(args[1]);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "orbdemo-data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
