// A whole swapper run in a scratch working directory built from the input: the settings, the
// package, the ten targets, a holiday database, an archive (possibly spoilt) and loose screens,
// today's date and the random seed all come from the bytes. The run must not crash, leak or hang,
// and whatever it does stays inside the scratch tree: only the Target directory and SWAP.DAT may
// change (and empty data files vanish, as the existence test wants), besides the copies the run
// keeps in originals/ and its record of what it wrote; no temporary or hidden file is left behind;
// nothing of the Target directory changes or goes without its old bytes kept in originals/ under
// its name; SWAP.DAT changes in Last Copied words only and only after a completed run, and no
// control character from a data file reaches the console. Before the run, the calendar, the dry
// run and the check of the same tree (plain or JSON) must change nothing at all and end with their
// own exit statuses.
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/records.h"
#include "common/run_lock.h"
#include "swapper/reports/calendar_report.h"
#include "swapper/reports/dry_run_report.h"
#include "swapper/reports/setup_check.h"
#include "swapper/run/run.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/swapper/recording_output.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_swapper_run: %s\n", why.c_str());
    std::abort();
}

// The scratch tree: <root>/work is the working directory of every run; <root>/beside holds a
// file that no run may touch.
struct Scratch {
    Scratch() {
        root = orb::fuzz::NewScratchFolder();
        work = root / "work";
        fs::create_directory(root / "beside");
        std::FILE* f = std::fopen((root / "beside" / "KEEP.BBS").c_str(), "wb");
        std::fputs("not yours\r\n", f);
        std::fclose(f);
        home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // the calendar report runs in the working directory
        std::atexit([] { Get().Remove(); });
    }
    void Remove() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    fs::path root, work;
    int home = -1;
};

// Everything in the tree: relative path -> content ("/" for a folder).
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const fs::path& root) {
    Snapshot snap;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(e.path(), root).string();
        if (e.is_directory() && !e.is_symlink()) {
            snap[rel] = "/";
        } else {
            std::FILE* f = std::fopen(e.path().c_str(), "rb");
            std::string content;
            if (f != nullptr) {
                char buffer[4096];
                std::size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
                std::fclose(f);
            }
            snap[rel] = "=" + content;
        }
    }
    return snap;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) Fail("cannot write " + file.string());
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The input read from the front, one decision after another, so that a seed is simply the bytes
// of its decisions in order. Past the end every decision reads as zero.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // low..high; one byte for a range up to 256 values, two or four for larger ones.
    template <typename T>
    T ConsumeIntegralInRange(T low, T high) {
        std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
        std::uint64_t value = 0;
        for (std::uint64_t shift = 0; shift < 64 && (range >> shift) > 0; shift += 8)
            value = (value << 8) | Byte();
        return static_cast<T>(static_cast<std::uint64_t>(low) +
                              (range == ~0ull ? value : value % (range + 1)));
    }
    template <typename T>
    T ConsumeIntegral() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value = (value << 8) | Byte();
        return static_cast<T>(value);
    }
    bool ConsumeBool() { return Byte() & 1; }
    // `length` bytes (fewer at the end of the input).
    std::string ConsumeBytesAsString(std::size_t length) {
        std::size_t n = std::min(length, size_ - pos_);
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A name that can be created in a directory (the run itself refuses more than this).
bool WritableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

struct ZipEntry {
    std::string name;
    std::string data;
    int method;  // 0 stored, 1 deflated, 2 bzip2
};

// A ZIP archive built in memory by libzip.
std::string ZipBytes(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr) Fail("zip_source_buffer_create");
    zip_source_keep(memory);
    zip_t* za = zip_open_from_source(memory, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (za == nullptr) Fail("zip_open_from_source");
    for (const ZipEntry& e : entries) {
        void* copy = e.data.empty() ? nullptr : std::malloc(e.data.size());
        if (copy != nullptr) std::memcpy(copy, e.data.data(), e.data.size());
        zip_source_t* source = zip_source_buffer(za, copy, e.data.size(), 1);
        zip_int64_t index = zip_file_add(za, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index),
                                 e.method == 0   ? ZIP_CM_STORE
                                 : e.method == 1 ? ZIP_CM_DEFLATE
                                                 : ZIP_CM_BZIP2,
                                 0);
    }
    if (zip_close(za) != 0) Fail(zip_strerror(za));
    std::string bytes;
    if (zip_source_open(memory) == 0) {
        char buffer[4096];
        zip_int64_t n;
        while ((n = zip_source_read(memory, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        zip_source_close(memory);
    }
    zip_source_free(memory);
    zip_error_fini(&error);
    return bytes;
}

std::string Pick(Input& in, const std::vector<std::string>& choices, std::size_t raw_width) {
    std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, choices.size());
    if (i < choices.size()) return choices[i];
    return in.ConsumeBytesAsString(raw_width);  // anything at all
}

std::int16_t SmallOrRaw(Input& in, int low, int high) {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeIntegral<std::int16_t>();
    return static_cast<std::int16_t>(in.ConsumeIntegralInRange<int>(low, high));
}

const std::vector<std::string> kTitles = {
    "XMAS.BBS", "XMAS.RIP", "XMAS.SCR",   "xmas.bbs",   "EGG.SCR", "EGG.RIP",  "NEWS.BBS", "NEWS.rip",
    "LONG.BBS", "A.TXT",    "QZ3074.BBS", "QZ3225.SCR", "..",      "../X.BBS", "B\\C.BBS", "",
};
const std::vector<std::string> kNames = {"LOGON", "WELCOME", "logon", "MENU", "..", "A/B", "", "BYE"};
const std::vector<std::string> kTypes = {"BBS", "SCR", "RIP", "bbs", "rip", "", "ZIP"};
// Source and Target paths stay inside the working directory: where a sysop points them is the
// sysop's business, what the run does with names from the data files is the program's.
const std::vector<std::string> kSources = {"screens", "screens\\", "./screens/", "SCREENS", "", "nothere"};
const std::vector<std::string> kTargets = {"display", "display\\",   ".\\display", "screens",
                                           "DISPLAY", "gone/deeper", "disp\x1b[2J"};
const std::vector<std::string> kArchives = {"", "HOLISCRN.ZIP", "holiscrn.zip", "MISSING.ZIP", "../X.ZIP"};

struct Arranged {
    std::string target_dir;  // relative to the working directory, as the run will use it
    // Hidden temporary files of a killed run, relative to the root: whether the run may remove it
    // (one of its own files' and stale).
    std::map<std::string, bool> leftovers;
    bool stale = false;  // the run's clock an hour ahead of them
};

// Temporary files a killed run or save left (".NAME.~orbent~XXXXXX"), some of them of files the
// run looks after, some not, some not quite of the pattern, and the sysop's own hidden files that
// look like the unmarked ".NAME.XXXXXX" (".LOGON.BBS.backup"), which are never the run's. Read
// last, so that inputs made before these decisions existed arrange the same as they did.
void Leftovers(Input& in, const fs::path& work, const std::string& target_dir, Arranged& arranged) {
    arranged.stale = in.ConsumeBool();
    for (int count = in.ConsumeIntegralInRange<int>(0, 3); count > 0; --count) {
        const std::string of =
            Pick(in, {"SWAP.DAT", "ORBENT.INI", "LOGON.BBS", "logon.rip", "MENU.SCR", "BYE"}, 12);
        const std::string suffix = in.ConsumeBool() ? std::string("k1LL3d") : in.ConsumeBytesAsString(6);
        const bool in_display = in.ConsumeBool();
        const bool marked = in.ConsumeBool();
        const std::string name =
            "." + of + (marked ? std::string(orb::kTemporaryMarker) : std::string(".")) + suffix;
        if (!WritableName(name)) continue;
        const fs::path dir = in_display ? work / target_dir : work;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        WriteFile(dir / name, "half a file");
        bool pattern = marked && suffix.size() == 6;
        for (unsigned char c : suffix) pattern = pattern && std::isalnum(c);
        // The Target directory may be the working directory itself (a blank Target Path).
        auto same = [](const fs::path& a, const fs::path& b) {
            return (a / "").lexically_normal() == (b / "").lexically_normal();
        };
        const bool own =
            (same(dir, work) && (of == "SWAP.DAT" || of == "ORBENT.INI")) ||
            (same(dir, work / target_dir) && (of == "LOGON.BBS" || of == "logon.rip" || of == "MENU.SCR"));
        arranged.leftovers[fs::relative(dir / name, work.parent_path()).lexically_normal().string()] =
            arranged.stale && pattern && own;
    }
}

std::string ScreenBytes(Input& in) {
    std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 400);
    std::string text = in.ConsumeBytesAsString(length);
    // Now and then a screen of many lines, to reach the 50-line limit.
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) {
        int lines = in.ConsumeIntegralInRange<int>(45, 55);
        for (int i = 0; i < lines; ++i) text += "line\r\n";
    }
    return text;
}

Arranged Arrange(Input& in, const fs::path& work) {
    Arranged arranged;
    fs::create_directory(work / "screens");
    fs::create_directory(work / "display");

    orb::Settings settings = orb::Settings::Blank();
    settings.sysop_name = in.ConsumeBytesAsString(4);
    settings.archive_file = Pick(in, kArchives, 12);
    settings.source_path = Pick(in, kSources, 0);
    settings.target_path = Pick(in, kTargets, 0);
    settings.ascii_screen = Pick(in, kTypes, 3);
    settings.ansi_screen = Pick(in, kTypes, 3);
    settings.graphic_screen = Pick(in, kTypes, 3);
    settings.graphic_support = SmallOrRaw(in, 0, 1);
    arranged.target_dir = settings.target_path;
    std::replace(arranged.target_dir.begin(), arranged.target_dir.end(), '\\', '/');

    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            break;  // no ORBENT.INI
        case 1:
            WriteFile(work / orb::kSettingsFile, "");
            break;
        case 2:
            WriteFile(work / orb::kSettingsFile, in.ConsumeBytesAsString(160));
            break;
        default:
            orb::WriteSettings(settings, work / orb::kSettingsFile);
    }
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            break;
        case 1:
            WriteFile(work / orb::kBbsTypeFile, in.ConsumeBytesAsString(3));
            break;
        default:
            orb::WriteBbsType(SmallOrRaw(in, 1, 7), work / orb::kBbsTypeFile);
    }

    orb::Targets targets;
    for (orb::TargetRecord& t : targets) {
        t = orb::TargetRecord::Blank();
        if (!in.ConsumeBool()) continue;
        t.target_name = Pick(in, kNames, 8);
        t.on_off = SmallOrRaw(in, 0, 1);
        t.flagged = SmallOrRaw(in, 0, 1);
        t.sequence_type = SmallOrRaw(in, 0, 1);
        t.last_copied = SmallOrRaw(in, 0, 21);
        int screens = in.ConsumeIntegralInRange<int>(0, 4);
        for (int s = 0; s < screens; ++s) t.swap_screens[static_cast<std::size_t>(s)] = Pick(in, kTitles, 12);
        if (in.ConsumeIntegralInRange<int>(0, 15) == 0) t.swap_screens[19] = "XMAS.BBS";  // unreachable slot
    }
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            break;  // no SWAP.DAT
        case 1:
            WriteFile(work / orb::kTargetsFile, "");
            break;
        case 2: {
            orb::SaveTargets(targets, work / orb::kTargetsFile);
            fs::resize_file(work / orb::kTargetsFile,
                            in.ConsumeIntegralInRange<std::uintmax_t>(1, orb::TargetRecord::kSize * 10 + 40));
            break;
        }
        default:
            orb::SaveTargets(targets, work / orb::kTargetsFile);
    }

    if (in.ConsumeIntegralInRange<int>(0, 7) != 0) {
        std::vector<orb::HolidayRecord> holidays(1, orb::HolidayRecord::Blank());
        int count = in.ConsumeIntegralInRange<int>(0, 16);
        for (int i = 0; i < count; ++i) {
            orb::HolidayRecord h = orb::HolidayRecord::Blank();
            h.screen_title = Pick(in, kTitles, 12);
            h.screen_type = SmallOrRaw(in, 0, 3);
            h.on_off = SmallOrRaw(in, 0, 2);
            h.month = SmallOrRaw(in, 1, 12);
            h.day = SmallOrRaw(in, 1, 31);
            h.week = SmallOrRaw(in, 0, 5);
            h.shift = SmallOrRaw(in, -3, 3);
            holidays.push_back(h);
        }
        holidays[0].month = in.ConsumeIntegralInRange<int>(0, 9) == 0
                                ? in.ConsumeIntegral<std::int16_t>()
                                : static_cast<std::int16_t>(holidays.size());
        orb::SaveHolidays(holidays, work / orb::kHolidaysFile);
    }

    // Screens in the archive, with folders (even "../" and "/") in their names, possibly spoilt.
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) {
        const fs::path archive = work / "screens" / "HOLISCRN.ZIP";
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
            case 0:
                WriteFile(archive, in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 200)));
                break;
            default: {
                std::vector<ZipEntry> entries;
                std::set<std::string> names;
                int count = in.ConsumeIntegralInRange<int>(0, 6);
                for (int i = 0; i < count; ++i) {
                    std::string name = Pick(in, {"", "holidays/", "../../", "/abs/", "a\\b\\"}, 0);
                    name += Pick(in, kTitles, 12);
                    ZipEntry e{name, ScreenBytes(in), in.ConsumeIntegralInRange<int>(0, 2)};
                    if (name.empty() || name.find('\0') != std::string::npos || !names.insert(name).second)
                        continue;
                    entries.push_back(std::move(e));
                }
                std::string bytes = ZipBytes(entries);
                for (int flips = in.ConsumeIntegralInRange<int>(0, 3); flips > 0 && !bytes.empty(); --flips) {
                    std::size_t at = in.ConsumeIntegral<std::size_t>() % bytes.size();
                    bytes[at] = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
                }
                WriteFile(archive, bytes);
            }
        }
    }
    // Loose screens, in the Source directory and in the working directory (a blank Source Path).
    for (int count = in.ConsumeIntegralInRange<int>(0, 6); count > 0; --count) {
        std::string name = Pick(in, kTitles, 12);
        if (!WritableName(name)) continue;
        const fs::path dir = in.ConsumeIntegralInRange<int>(0, 4) == 0 ? work : work / "screens";
        WriteFile(dir / name, ScreenBytes(in));
    }
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        std::error_code ec;
        fs::create_symlink("../../beside/KEEP.BBS", work / "screens" / "NEWS.BBS", ec);
    }
    // Last night's display files.
    for (int count = in.ConsumeIntegralInRange<int>(0, 4); count > 0; --count) {
        std::string name = Pick(in, kNames, 8) + ".";
        name += Pick(in, kTypes, 3);
        if (!WritableName(name)) continue;
        WriteFile(work / "display" / name,
                  in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 40)));
    }
    return arranged;
}

orb::Date Today(Input& in) {
    orb::Date d;
    d.year = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(1990, 2002)
                              : in.ConsumeIntegralInRange<int>(1900, 2200);
    d.month = in.ConsumeIntegralInRange<int>(1, 12);
    d.day = in.ConsumeIntegralInRange<int>(1, orb::DaysInMonth(d.year, d.month));
    return d;
}

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

bool IsDataFile(const std::string& rel) {
    for (const char* name : {orb::kSettingsFile, orb::kBbsTypeFile, orb::kTargetsFile, orb::kHolidaysFile})
        if (rel == std::string("work/") + name) return true;
    return false;
}

// SWAP.DAT after a completed run: the old bytes (zeros where the old file was short) at its full
// length of ten records at least, apart from the Last Copied words.
bool OnlyLastCopiedChanged(const std::string& before, const std::string& after) {
    const std::size_t records = orb::TargetRecord::kSize * orb::kTargetCount;
    if (after.size() != std::max(before.size(), records)) return false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        std::size_t in_record = i % orb::TargetRecord::kSize;
        if (i < records && (in_record == 14 || in_record == 15)) continue;
        char old = i < before.size() ? before[i] : '\0';
        if (after[i] != old) return false;
    }
    return true;
}

const std::string kOriginals = "work/originals";

void Check(const Snapshot& before, const Snapshot& after, const Arranged& arranged, int status,
           const std::vector<std::string>& lines) {
    if (status != 0 && status != 1 && status != 3) Fail("exit status " + std::to_string(status));
    const fs::path target_dir = (fs::path("work") / arranged.target_dir).lexically_normal();
    const std::string target =
        target_dir.has_filename() ? target_dir.string() : target_dir.parent_path().string();

    std::set<std::string> paths;
    for (const auto& [p, c] : before) paths.insert(p);
    for (const auto& [p, c] : after) paths.insert(p);
    for (const std::string& p : paths) {
        auto b = before.find(p);
        auto a = after.find(p);
        const bool had = b != before.end(), has = a != after.end();
        if (had && has && b->second == a->second) continue;
        const std::string file_name = fs::path(p).filename().string();
        if (auto l = arranged.leftovers.find(p); l != arranged.leftovers.end()) {
            // Removed at most, and only when it is stale and of a file the run looks after.
            if (has || !l->second) Fail("a temporary file that was not the run's to remove went: " + p);
            continue;
        }
        if (p == std::string("work/") + orb::kRunLockFile && !had && has && a->second == "=")
            continue;  // the run's lock file, made empty and left in place
        if (p == std::string("work/") + orb::kTargetsFile) {
            if (had && b->second == "=" && !has) continue;  // empty: removed by the existence test
            // After a completed run, or one that failed midway and recorded the targets done.
            if (had && has && OnlyLastCopiedChanged(b->second.substr(1), a->second.substr(1))) continue;
            Fail("SWAP.DAT changed wrongly (exit status " + std::to_string(status) + ")");
        }
        if (IsDataFile(p) && had && b->second == "=" && !has) continue;
        if (p == "work/WRITTEN.SUM") continue;  // what the run wrote under each display file name
        if (p == kOriginals || p.starts_with(kOriginals + "/")) {
            // The tree starts without originals/: all there is a copy of a display file as it was.
            if (had) Fail("a kept copy changed or went: " + p);
            if (p == kOriginals) {
                if (a->second != "/") Fail("originals/ is not a folder");
                continue;
            }
            const auto shown = before.find(target + "/" + file_name);
            if (shown == before.end() || shown->second != a->second)
                Fail("originals/ holds what was no display file: " + p);
            continue;
        }
        if (fs::path(p).parent_path() == target) {
            if (has && (a->second == "/" || file_name.empty() || file_name[0] == '.'))
                Fail("left in the Target directory: " + p);
            if (had && b->second != "/") {
                const auto kept = after.find(kOriginals + "/" + file_name);
                if (kept == after.end() || kept->second != b->second)
                    Fail("changed or removed without a copy in originals/: " + p);
            }
            continue;
        }
        Fail("changed outside the Target directory: " + p);
    }
    for (const std::string& line : lines)
        for (unsigned char c : line)
            if (c < 32 || c == 127) Fail("a control character reached the console: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch& scratch = Scratch::Get();
    std::error_code ec;
    fs::remove_all(scratch.work, ec);
    fs::create_directory(scratch.work);

    Input in(data, size);
    Arranged arranged = Arrange(in, scratch.work);
    const orb::Date today = Today(in);
    const std::uint64_t seed = in.ConsumeIntegral<std::uint64_t>();
    Leftovers(in, scratch.work, arranged.target_dir, arranged);

    const bool json = in.ConsumeBool();  // read last: older inputs arrange the same as before

    const Snapshot before = Take(scratch.root);
    const int descriptors = OpenDescriptors();
    {
        if (::chdir(scratch.work.c_str()) != 0) Fail("chdir");
        orb::swapper::CommandLine command;
        command.action = orb::swapper::CommandLine::Action::kCalendar;
        command.json = json;
        std::ostringstream report;
        const int calendar = orb::swapper::RunCalendar(command, report, false, today.year);
        if (::fchdir(scratch.home) != 0) Fail("fchdir");
        if (calendar != 0 && calendar != 1) Fail("calendar exit status " + std::to_string(calendar));
        if (Take(scratch.root) != before) Fail("the calendar changed the tree");
        if (OpenDescriptors() != descriptors) Fail("the calendar left a file open");
        for (unsigned char c : report.str())
            if ((c < 32 && c != '\n') || c == 127) Fail("a control character in the calendar: " + report.str());
    }
    // The dry run of the same day and the check of the year from it: changing nothing either.
    for (const auto action : {orb::swapper::CommandLine::Action::kDryRun, orb::swapper::CommandLine::Action::kCheck}) {
        const bool dry = action == orb::swapper::CommandLine::Action::kDryRun;
        orb::swapper::CommandLine command;
        command.action = action;
        command.json = json;
        std::ostringstream report;
        const int status = dry ? orb::swapper::RunDryRun(command, report, today, scratch.work)
                               : orb::swapper::RunCheck(command, report, today, scratch.work);
        const std::string name = dry ? "the dry run" : "the check";
        if (status != 0 && status != 1 && !(dry && status == 3)) Fail(name + " exit status " + std::to_string(status));
        if (Take(scratch.root) != before) Fail(name + " changed the tree");
        if (OpenDescriptors() != descriptors) Fail(name + " left a file open");
        for (unsigned char c : report.str())
            if ((c < 32 && c != '\n') || c == 127) Fail("a control character in " + name + ": " + report.str());
    }
    orb::swapper::testing::RecordingOutput out;
    orb::swapper::Clock clock;
    clock.today = [today] { return today; };
    clock.random_seed = [seed] { return seed; };
    const std::time_t ahead = arranged.stale ? 3600 : 0;
    clock.now = [ahead] { return std::time(nullptr) + ahead; };
    const int status = orb::swapper::RunSwapper(out, scratch.work, clock);
    if (OpenDescriptors() != descriptors) Fail("a file was left open");
    if (std::getenv("ORBENT_FUZZ_VERBOSE") != nullptr) {  // to see what an input does
        for (const std::string& line : out.lines) std::fprintf(stderr, "| %s\n", line.c_str());
        std::fprintf(stderr, "exit status %d\n", status);
    }

    // A log's last line says how the night ended.
    if (!out.last_line.ends_with("; exit status " + std::to_string(status) + "."))
        Fail("the last line does not give the exit status: " + out.last_line);
    std::vector<std::string> lines = out.lines;
    lines.push_back(out.last_line);
    Check(before, Take(scratch.root), arranged, status, lines);
    return 0;
}
