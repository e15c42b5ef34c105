// orbkit-data: builds the starter kit from its readable sources.
//
//   orbkit-data OUT HOLIDAYS SCREEN...
//
// writes OUT/ORBENT.DAT from the holiday table HOLIDAYS (its format is described at its top) and
// OUT/HOLISCRN.ZIP from the screens: every drawing NAME.txt becomes NAME.BBS (ASCII with Wildcat
// colour codes) and NAME.ANS (ANSI with a SAUCE record), and every other file (the RIP
// companions) goes in as it is. Each other board's form of the kit goes to OUT/<its folder> (see
// common/boards.h): the ASCII screens in its ASCII type and colour codes, below its own first
// line, and the holidays' and rotation's titles in that type. A drawing is a few "key: value"
// lines (heading, frame), a line "---", then the picture in UTF-8 with colour changes written {N}
// (N = 0-15, on black); it is put in a frame of 78 columns, below a first line without text (the
// swapper replaces it with the clear-screen line). The build fails, naming the line, on anything
// that would make a poor screen: a character code page 437 lacks, a control code, a picture too
// wide or too tall, a holiday whose screen is not in the pack.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/boards.h"
#include "common/calendar.h"
#include "common/cp437.h"
#include "common/data_files.h"
#include "common/records.h"
#include "common/starter_kit.h"
#include "common/utilities.h"

namespace fs = std::filesystem;
using namespace orb;

namespace {

constexpr int kFrameWidth = 78;              // columns 1-78: no wrap on an 80-column terminal
constexpr int kScreenColumns = 80;           // the terminal the screens are made for
constexpr int kInnerWidth = kFrameWidth - 4;  // "║ " ... " ║"
constexpr int kMaxRows = 24;                  // the first line, the frame and the picture
constexpr std::time_t kArchiveTime = 1767225600;  // 2026-01-01: the same archive every build

[[noreturn]] void Fail(const fs::path& file, int line, const std::string& what) {
    throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// ---- The holiday table -----------------------------------------------------------------------

int IndexOf(const std::vector<std::string>& names, const std::string& word) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoreCase(names[i], word)) return static_cast<int>(i);
    return -1;
}

const std::vector<std::string> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
// In the stored numbering: 1 = Friday ... 7 = Thursday.
const std::vector<std::string> kWeekdays = {"Friday",  "Saturday",  "Sunday",  "Monday",
                                            "Tuesday", "Wednesday", "Thursday"};
const std::vector<std::string> kWeeks = {"first", "second", "third", "fourth", "last"};

HolidayRecord ParseHoliday(const fs::path& file, int number, const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Trim(cell));
    if (cells.size() != 3) Fail(file, number, "want: name | screen title | when");

    HolidayRecord h = HolidayRecord::Blank();
    if (cells[0].empty() || cells[0].size() > width::kHolidayName) Fail(file, number, "name of 1-30 characters");
    if (cells[1].empty() || cells[1].size() > width::kScreenTitle) Fail(file, number, "title of 1-12 characters");
    h.holiday_name = cells[0];
    h.screen_title = ToUpper(cells[1]);

    std::vector<std::string> when = Words(cells[2]);
    if (!when.empty() && when.back() == "off") {
        h.on_off = 1;
        when.pop_back();
    }
    if (when.size() >= 2 && when[when.size() - 2] == "shift") {
        h.shift = static_cast<std::int16_t>(std::stoi(when.back()));
        when.resize(when.size() - 2);
    }
    const std::string title = ToUpper(h.screen_title);
    const bool coded = title.starts_with(kFridayThe13thCode) || title.starts_with(kAprilWednesdayCode);
    if (when.size() == 1 && (when[0] == "movable" || when[0] == "code")) {
        if ((when[0] == "code") != coded) Fail(file, number, "only a code holiday's title starts with a code");
        h.screen_type = kInternal;
    } else if ((when.size() == 2 || (when.size() == 5 && when[2] == "for" && when[4] == "days")) &&
               IndexOf(kMonths, when[0]) >= 0) {
        h.screen_type = kConstant;
        h.month = static_cast<std::int16_t>(IndexOf(kMonths, when[0]) + 1);
        h.day = static_cast<std::int16_t>(std::stoi(when[1]));
        if (h.day < 1 || h.day > DaysInMonth(2000, h.month)) Fail(file, number, "no such day");
        if (when.size() == 5) {  // a season: its length in days lives in the Week word
            const int days = std::stoi(when[3]);
            if (days < 2 || days > kMaxSeasonDays) Fail(file, number, "a season lasts 2 to 365 days");
            h.week = static_cast<std::int16_t>(days);
        }
    } else if (when.size() == 4 && IndexOf(kWeeks, when[0]) >= 0 && IndexOf(kWeekdays, when[1]) >= 0 &&
               when[2] == "of" && IndexOf(kMonths, when[3]) >= 0) {
        h.screen_type = kVariable;
        h.week = static_cast<std::int16_t>(IndexOf(kWeeks, when[0]) + 1);
        h.day = static_cast<std::int16_t>(IndexOf(kWeekdays, when[1]) + 1);
        h.month = static_cast<std::int16_t>(IndexOf(kMonths, when[3]) + 1);
    } else {
        Fail(file, number, "cannot read when \"" + cells[2] + "\"");
    }
    if (h.screen_type != kInternal && coded) Fail(file, number, "a code title on a holiday that is not Internal");
    return h;
}

std::vector<HolidayRecord> ReadHolidays(const fs::path& file) {
    std::vector<HolidayRecord> holidays;
    int number = 0;
    for (const std::string& line : SplitLines(Slurp(file))) {
        ++number;
        if (Trim(line).empty() || Trim(line).front() == '#') continue;
        holidays.push_back(ParseHoliday(file, number, line));
    }
    if (holidays.empty() || holidays.front().screen_type != kInternal)
        Fail(file, number, "record 1 holds the count in its Month word: make it an Internal holiday");
    if (holidays.back().screen_type == kInternal)
        Fail(file, number, "the last record would move into a deleted one's place: not an Internal one");
    holidays.front().month = static_cast<std::int16_t>(holidays.size());
    return holidays;
}

// ---- Drawings --------------------------------------------------------------------------------

// One run of text in one colour.
struct Run {
    int colour = 7;
    std::string cp437;
};
using Line = std::vector<Run>;

struct Drawing {
    std::string name;  // the file name without .txt
    std::string heading;
    int frame = 7;
    std::vector<Line> lines;
};

std::size_t Width(const Line& line) {
    std::size_t n = 0;
    for (const Run& r : line) n += r.cp437.size();
    return n;
}

// The next character of UTF-8 text, or nothing when the bytes are not UTF-8.
std::optional<char32_t> NextChar(const std::string& text, std::size_t& pos) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
    if (extra == 9 || pos + extra >= text.size()) return {};
    char32_t ch = extra == 0 ? c : c & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        unsigned char more = static_cast<unsigned char>(text[pos + i]);
        if ((more & 0xC0) != 0x80) return {};
        ch = (ch << 6) | (more & 0x3F);
    }
    pos += extra + 1;
    return ch;
}

Line ParseLine(const fs::path& file, int number, const std::string& text, int& colour) {
    Line line;
    line.push_back({colour, ""});
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '{') {
            std::size_t end = text.find('}', pos);
            if (end == std::string::npos) Fail(file, number, "unclosed {");
            colour = std::stoi(text.substr(pos + 1, end - pos - 1));
            if (colour < 0 || colour > 15) Fail(file, number, "colours are 0-15");
            line.push_back({colour, ""});
            pos = end + 1;
            continue;
        }
        std::optional<char32_t> ch = NextChar(text, pos);
        if (!ch) Fail(file, number, "not UTF-8");
        std::optional<unsigned char> code = UnicodeToCp437(*ch);
        if (!code) Fail(file, number, "a character code page 437 lacks");
        // Below 32 only the card suits: the other codes steer the caller's terminal (bell, line
        // ends, escape, end of file).
        if ((*code < 32 && (*code < 3 || *code > 6)) || *code == 127) Fail(file, number, "a control code");
        line.back().cp437 += static_cast<char>(*code);
    }
    std::erase_if(line, [](const Run& r) { return r.cp437.empty(); });
    return line;
}

Drawing ReadDrawing(const fs::path& file) {
    Drawing d;
    d.name = file.stem().string();
    std::vector<std::string> lines = SplitLines(Slurp(file));
    int number = 0;
    bool in_picture = false;
    int colour = 7;
    for (const std::string& text : lines) {
        ++number;
        if (!in_picture) {
            if (text == "---") {
                in_picture = true;
            } else if (text.starts_with("heading:")) {
                d.heading = Trim(text.substr(8));
            } else if (text.starts_with("frame:")) {
                d.frame = std::stoi(text.substr(6));
            } else if (!Trim(text).empty()) {
                Fail(file, number, "want heading:, frame: or ---");
            }
            continue;
        }
        d.lines.push_back(ParseLine(file, number, text, colour));
        if (Width(d.lines.back()) > kInnerWidth) Fail(file, number, "wider than the frame");
    }
    while (!d.lines.empty() && Width(d.lines.back()) == 0) d.lines.pop_back();
    if (d.heading.empty() || d.heading.size() > kInnerWidth - 8) Fail(file, 1, "heading of 1-66 characters");
    if (static_cast<int>(d.lines.size()) + 5 > kMaxRows) Fail(file, number, "taller than the screen");
    return d;
}

// How a colour change is written in one form of the screen.
using ColourCode = std::string (*)(int colour);

std::string WildcatColour(int colour) {
    static const char* kHex = "0123456789ABCDEF";
    return std::string("@0") + kHex[colour] + "@";
}

std::string PcboardColour(int colour) {
    static const char* kHex = "0123456789ABCDEF";
    return std::string("@X0") + kHex[colour];
}

// Renegade's pipe codes, which Mystic, Talisman and WWIV read too: |00-|15 set the foreground.
std::string PipeColour(int colour) {
    return std::string("|") + static_cast<char>('0' + colour / 10) + static_cast<char>('0' + colour % 10);
}

// Synchronet's Ctrl-A codes: normal, then high intensity and the colour's letter.
std::string CtrlAColour(int colour) {
    static const char* kLetters = "kbgcrmyw";  // in the PC's colour order
    return std::string("\x01n") + (colour >= 8 ? "\x01h" : "") + "\x01" + kLetters[colour % 8];
}

std::string NoColour(int) {
    return "";
}

ColourCode CodeFor(ColourCodes codes) {
    switch (codes) {
        case ColourCodes::kWildcat:
            return WildcatColour;
        case ColourCodes::kPcboard:
            return PcboardColour;
        case ColourCodes::kRenegade:
        case ColourCodes::kMystic:
        case ColourCodes::kWwiv:
            return PipeColour;
        case ColourCodes::kSynchronet:
            return CtrlAColour;
        case ColourCodes::kNone:
            break;
    }
    return NoColour;
}

std::string AnsiColour(int colour) {
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // the PC's colour order to ANSI's
    return "\x1b[0;" + std::string(colour >= 8 ? "1;" : "") + std::to_string(30 + kAnsi[colour % 8]) + "m";
}

std::string Repeat(unsigned char c, std::size_t n) { return std::string(n, static_cast<char>(c)); }

// The drawing in a frame, lines ending in CR LF, below `first_line`. The swapper puts the
// package's clear-screen line in place of the first line; with package 1 (Disabled) the callers
// see it as it is, so it holds nothing they could read.
std::string Framed(const Drawing& d, ColourCode code, std::string_view first_line) {
    constexpr unsigned char kH = 205, kV = 186, kTl = 201, kTr = 187, kBl = 200, kBr = 188;  // ═ ║ ╔ ╗ ╚ ╝
    std::string out = std::string(first_line) + "\r\n";

    std::size_t widest = 0;
    for (const Line& line : d.lines) widest = std::max(widest, Width(line));
    const std::size_t margin = (kInnerWidth - widest) / 2;  // the picture centred as a block

    const std::string title = " " + d.heading + " ";
    const std::size_t left = (kFrameWidth - 2 - title.size()) / 2;
    out += code(d.frame) + static_cast<char>(kTl) + Repeat(kH, left) + code(15) + title + code(d.frame) +
           Repeat(kH, kFrameWidth - 2 - left - title.size()) + static_cast<char>(kTr) + "\r\n";
    std::vector<Line> body = d.lines;
    body.insert(body.begin(), Line{});
    body.push_back(Line{});
    for (const Line& line : body) {
        out += code(d.frame) + static_cast<char>(kV) + " " + std::string(margin, ' ');
        for (const Run& r : line) out += code(r.colour) + r.cp437;
        out += std::string(kInnerWidth - margin - Width(line), ' ') + code(d.frame) + " " +
               static_cast<char>(kV) + "\r\n";
    }
    out += code(d.frame) + static_cast<char>(kBl) + Repeat(kH, kFrameWidth - 2) + static_cast<char>(kBr) +
           code(7) + "\r\n";
    return out;
}

void PutField(std::string& record, std::string_view value, std::size_t width) {
    record += PadRight(value, width, ' ');
}

void PutWord(std::string& record, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) record += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The ANSI form: the frame in escape sequences, then Ctrl-Z and the 128-byte SAUCE record that
// names the picture and its size for ANSI viewers.
std::string AnsiScreen(const Drawing& d) {
    // Boards that clear with ESC[2J in the art itself (package 1) get the clear from the first line.
    std::string body = Framed(d, AnsiColour, "\x1b[2J");
    body.insert(body.find("\r\n") + 2, "\x1b[0m");
    std::string sauce = "SAUCE00";
    PutField(sauce, d.heading.substr(0, 35), 35);  // title
    PutField(sauce, "orbent", 20);                 // author
    PutField(sauce, "orbent starter kit", 20);     // group
    PutField(sauce, "20260101", 8);                // date
    PutWord(sauce, static_cast<std::uint32_t>(body.size()), 4);
    sauce += '\x01';  // data type: character
    sauce += '\x01';  // file type: ANSi
    PutWord(sauce, kScreenColumns, 2);
    PutWord(sauce, static_cast<std::uint32_t>(d.lines.size() + 5), 2);
    PutWord(sauce, 0, 2);
    PutWord(sauce, 0, 2);
    sauce += '\0';  // no comment block
    sauce += '\0';  // flags
    sauce += std::string(22, '\0');
    if (sauce.size() != 128) throw std::logic_error("SAUCE record size");
    return body + '\x1a' + sauce;
}

// ---- The archive -----------------------------------------------------------------------------

void WriteArchive(const fs::path& archive, const std::map<std::string, std::string>& files) {
    fs::remove(archive);
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (za == nullptr) throw std::runtime_error("cannot create " + archive.string());
    for (const auto& [name, content] : files) {
        zip_source_t* source = zip_source_buffer(za, content.data(), content.size(), 0);
        zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0 || zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), kArchiveTime, 0) < 0)
            throw std::runtime_error(zip_strerror(za));
    }
    if (zip_close(za) != 0) throw std::runtime_error(zip_strerror(za));
}

// `title` ("XMAS.BBS") in the ASCII type `type`.
std::string InType(const std::string& title, const std::string& type) {
    return title.ends_with(".BBS") ? title.substr(0, title.size() - 3) + type : title;
}

struct Sources {
    std::vector<Drawing> drawings;
    std::map<std::string, std::string> others;  // the ANSI screens and the RIP companions
};

// One board's form of the kit in `out`.
void MakeForm(const fs::path& out, const Board& board, const Sources& sources,
              std::vector<HolidayRecord> holidays, const fs::path& holidays_file) {
    std::map<std::string, std::string> pack = sources.others;  // name -> content, the archive sorted by name
    for (const Drawing& d : sources.drawings)
        pack[d.name + "." + board.ascii] = Framed(d, CodeFor(board.kit_codes), board.kit_first_line);
    for (HolidayRecord& h : holidays) {
        h.screen_title = InType(Trim(h.screen_title), board.ascii);
        if (!pack.contains(h.screen_title))
            throw std::runtime_error(holidays_file.string() + ": " + Trim(h.holiday_name) + "'s screen " +
                                     h.screen_title + " is not in the pack");
    }
    fs::create_directories(out);
    fs::remove(out / kHolidaysFile);  // a shorter table leaves no stale records behind
    SaveHolidays(holidays, out / kHolidaysFile);
    WriteArchive(out / kStarterArchive, pack);
}

void Make(const fs::path& out, const fs::path& holidays_file, const std::vector<fs::path>& screens) {
    Sources sources;
    for (const fs::path& file : screens) {
        if (file.extension() == ".txt") {
            sources.drawings.push_back(ReadDrawing(file));
            sources.others[sources.drawings.back().name + ".ANS"] = AnsiScreen(sources.drawings.back());
        } else {
            sources.others[file.filename().string()] = Slurp(file);
        }
    }
    const std::vector<HolidayRecord> holidays = ReadHolidays(holidays_file);
    std::set<std::string> made;
    for (const Board& board : Boards())
        if (made.insert(board.kit).second)
            MakeForm(KitFolder(out, board), board, sources, holidays, holidays_file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: orbkit-data OUT HOLIDAYS SCREEN...\n";
        return 2;
    }
    try {
        Make(argv[1], argv[2], std::vector<fs::path>(argv + 3, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "orbkit-data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
