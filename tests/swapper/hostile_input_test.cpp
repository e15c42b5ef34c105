// The real program on hostile archives and names: entries whose paths climb out or start at the
// root, a zip bomb that declares 1 GiB or declares little and unpacks to much, an entry really
// larger than 16 MiB, an encrypted entry, a damaged or cut central directory, a screen of 10 MiB
// with no line end, titles and target names with "/", "\" and "..". Each gives a clear line or a
// failure number, and nothing outside the Target directory changes (the whole scratch tree,
// which holds the working directory and a folder beside it, is compared before and after).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "common/data_files.h"
#include "common/run_lock.h"
#include "tests/support/figures.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadBytes;
using orb::testing::ReadText;
using orb::testing::WriteBytes;
using testing::Database;
using testing::MakeHoliday;
using testing::MakeTarget;
using testing::MakeZip;
using testing::WorkDir;
using testing::ZipEntry;
using Lines = std::vector<std::string>;

// Every file and folder under `root` but the Target directory, SWAP.DAT and what the run keeps of
// the display files it changes (the copies in originals/ and the record of what it wrote), with
// its content.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (rel == "display" || rel == "originals") {
            it.disable_recursion_pending();
            continue;
        }
        if (rel == kTargetsFile || rel == "WRITTEN.SUM") continue;
        tree[rel] = it->is_directory() ? "/" : ReadText(it->path());
    }
    return tree;
}

using testing::SplitLines;

// The display files with their contents, a link as "-> " and where it points.
std::map<std::string, std::string> Entries(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    if (!fs::is_directory(dir)) return entries;
    for (const auto& e : fs::directory_iterator(dir))
        entries[e.path().filename()] = e.is_symlink()      ? "-> " + fs::read_symlink(e.path()).string()
                                       : e.is_directory() ? "/"
                                                          : ReadText(e.path());
    return entries;
}

// The line that says what became of the hostile input, for the figures (the run's lines without
// the last, which gives its exit status).
std::string Outcome(const Lines& lines, int status) {
    if (status != 0 && lines.size() >= 3) return lines[lines.size() - 3] + " " + lines[lines.size() - 2];
    for (const std::string& line : lines)
        if (line.find("skipped") != std::string::npos || line.find("not a plain") != std::string::npos)
            return line;
    for (const std::string& line : lines)
        if (line.rfind("Copied ", 0) == 0) return line;
    return lines.empty() ? "" : lines.back();
}

// One hostile input: `arrange` changes a working directory that is already complete, and the other
// members say what the run must report and leave behind.
struct Case {
    const char* what;
    std::function<void(WorkDir&)> arrange;
    // In these cases 0 goes with a copied screen, 3 with targets that keep their screen, and 1
    // with an error that ends the run.
    int status;
    Lines expected;          // the lines after the first line and the banner
    Lines display;           // the Target directory afterwards
    // Left empty, the content is not compared, as in the case where LOGON.BBS is a folder.
    std::string shown = "";  // LOGON.BBS afterwards, when there is one
};

const std::string kZip = "HOLISCRN.ZIP";

// The program learns of the archive from its settings file, so the data files have to be written
// again once archive_file is set.
void Zip(WorkDir& w, const std::vector<ZipEntry>& entries) {
    MakeZip(w.screens() / kZip, entries);
    w.settings.archive_file = kZip;
    w.WriteDataFiles();
}

// The path is known only once the case has its scratch directory, so the entry that uses it is
// built inside `arrange`.
std::string Inside(WorkDir& w) {
    return (w.path() / "beside" / "XMAS.BBS").string();  // an absolute path into the scratch tree
}

TEST(HostileInput, ArchivesAndNamesStayInsideTheirDirectories) {
    const auto started = std::chrono::steady_clock::now();
    const std::string copied = "Copied XMAS.BBS from HOLISCRN.ZIP to display/LOGON.BBS";
    const std::string kept = "Kept a copy of display/LOGON.BBS in originals/LOGON.BBS";
    const std::string swapped = "1 target swapped; exit status 0.", failed = "The run failed; exit status 1.",
                      kept_screen = "No target swapped, 1 kept its screen; exit status 3.";
    const std::string cls1 = "One moment please...", cls2 = "Adding 'CLS' to XMAS.BBS...";
    auto unusable = [](const std::string& why) {
        return "XMAS.BBS in HOLISCRN.ZIP cannot be unpacked (" + why + "), nor is it in screens/; LOGON keeps its "
               "current screen.";
    };
    const std::string ten_mib(10u << 20, 'w');
    const Case cases[] = {
        {"an entry whose path climbs out with ../",
         [](WorkDir& w) {
             Zip(w, {{"../../beside/XMAS.BBS", "climbing\r\nout\r\n"}});
         },
         0,
         {"!LOGON!", kept, "XMAS.BBS", copied, cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\nout\r\n"},
        {"an entry with an absolute path",
         [](WorkDir& w) {
             Zip(w, {{Inside(w), "rooted\r\nat /\r\n"}});
         },
         0,
         {"!LOGON!", kept, "XMAS.BBS", copied, cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\nat /\r\n"},
        {"an entry with a DOS path climbing out",
         [](WorkDir& w) {
             Zip(w, {{"..\\..\\beside\\XMAS.BBS", "dos\r\npath\r\n"}});
         },
         0,
         {"!LOGON!", kept, "XMAS.BBS", copied, cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\npath\r\n"},
        {"an entry declaring 1 GiB",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", "small\r\n"}});
             testing::PatchSize(w.screens() / kZip, "XMAS.BBS", 1u << 30);
         },
         3,
         {"!LOGON!", "XMAS.BBS", unusable("it is larger than 16 MiB"), kept_screen},
         {"LOGON.BBS"},
         "old logon"},
        {"an entry declaring 100 bytes that unpacks to 20 MiB",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", std::string(20u << 20, 'b')}});
             testing::PatchSize(w.screens() / kZip, "XMAS.BBS", 100);
         },
         3,  // unpacking stops just past the size the entry declares
         {"!LOGON!", "XMAS.BBS", unusable("it unpacks to more bytes than its header declares"), kept_screen},
         {"LOGON.BBS"},
         "old logon"},
        {"an entry of 17 MiB, declared as such",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", std::string(17u << 20, 'z')}});
         },
         3,
         {"!LOGON!", "XMAS.BBS", unusable("it is larger than 16 MiB"), kept_screen},
         {"LOGON.BBS"},
         "old logon"},
        {"an encrypted entry",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", "secret\r\n", ZipEntry::kDeflate, true}});
         },
         3,
         {"!LOGON!", "XMAS.BBS", unusable("it is encrypted"), kept_screen},
         {"LOGON.BBS"},
         "old logon"},
        {"a damaged central directory",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", "x\r\n"}, {"OTHER.BBS", "y\r\n"}});
             std::vector<std::uint8_t> b = ReadBytes(w.screens() / kZip);
             for (std::size_t i = 0; i + 4 <= b.size(); ++i)
                 if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2) b[i + 2] = 9;
             WriteBytes(w.screens() / kZip, b);
         },
         1,
         {"Error  57 ", "screens/HOLISCRN.ZIP: not a readable ZIP archive (Not a zip archive)", failed},
         {"LOGON.BBS"},
         "old logon"},
        {"an archive cut short",
         [](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", std::string(5000, 'c')}});
             std::vector<std::uint8_t> b = ReadBytes(w.screens() / kZip);
             b.resize(b.size() / 2);
             WriteBytes(w.screens() / kZip, b);
         },
         1,
         {"Error  57 ", "screens/HOLISCRN.ZIP: not a readable ZIP archive (its end record is missing)", failed},
         {"LOGON.BBS"},
         "old logon"},
        {"a loose screen of 10 MiB with no line end",
         [&](WorkDir& w) { w.Screen("XMAS.BBS", ten_mib); },
         0,
         {"!LOGON!", kept, "Copied screens/XMAS.BBS to display/LOGON.BBS", cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\n" + ten_mib + "\r\n"},
        {"an archive screen of 10 MiB with no line end",
         [&](WorkDir& w) {
             Zip(w, {{"XMAS.BBS", ten_mib}});
         },
         0,
         {"!LOGON!", kept, "XMAS.BBS", copied, cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\n" + ten_mib + "\r\n"},
        {"a display file that is a link to a file outside",
         [](WorkDir& w) {
             fs::remove(w.display() / "LOGON.BBS");
             fs::create_symlink("../beside/KEEP.BBS", w.display() / "LOGON.BBS");
             w.Screen("XMAS.BBS", "through\r\nthe link?\r\n");
         },
         0,
         {"!LOGON!", kept, "Copied screens/XMAS.BBS to display/LOGON.BBS", cls1, cls2, swapped},
         {"LOGON.BBS"},
         "@CLS@@0F@\r\nthe link?\r\n"},
        {"a folder where the display file should be",
         [](WorkDir& w) {
             fs::remove(w.display() / "LOGON.BBS");
             fs::create_directory(w.display() / "LOGON.BBS");
             orb::testing::WriteText(w.display() / "LOGON.BBS" / "INSIDE", "kept");
             w.Screen("XMAS.BBS", "x\r\ny\r\n");
         },
         1,
         {"!LOGON!", "Error  75 ", "display/LOGON.BBS: Is a directory", "Kept their screens: LOGON.", failed},
         {"LOGON.BBS"}},
        {"an archive name with a path",
         [](WorkDir& w) {
             w.settings.archive_file = "../b.zip";
             w.WriteDataFiles();
         },
         1,
         {"Error  64 ", "../b.zip: the archive must be a plain file name in the Source directory", failed},
         {"LOGON.BBS"},
         "old logon"},
        {"holiday titles and target names with /, \\ and ..",
         [](WorkDir& w) {
             w.targets[0].flagged = 1;
             w.targets[1] = MakeTarget("/etc", 1, 0, 1, 0, {"XMAS.BBS"});
             w.targets[2] = MakeTarget("..", 1, 0, 1, 0, {"XMAS.BBS"});
             w.targets[3] = MakeTarget("MENU", 1, 1, 1, 0, {});
             w.targets[4] = MakeTarget("NEWS", 1, 1, 1, 0, {});
             w.targets[5] = MakeTarget("BYE", 1, 0, 1, 0, {"..\\beside"});
             w.holidays = Database({MakeHoliday("Root", "/etc/passwd", kConstant, 12, 25),
                                    MakeHoliday("Up", "../XMAS.BBS", kConstant, 12, 25),
                                    MakeHoliday("Dots", "..", kConstant, 12, 25)});
             w.WriteDataFiles();
         },
         3,
         {"!LOGON!", "Screen title .. is not a plain file name; LOGON keeps its current screen.", "!/etc!",
          "Target name /etc is not a plain file name; target skipped.", "!..!",
          "Target name .. is not a plain file name; target skipped.", "!MENU!",
          "Screen title ../XMAS.BBS is not a plain file name; MENU keeps its current screen.", "!NEWS!",
          "Screen title /etc/passwd is not a plain file name; NEWS keeps its current screen.", "!BYE!",
          "Screen title ..\\beside is not a plain file name; BYE keeps its current screen.",
          "No target swapped, 6 kept their screens; exit status 3."},
         {"LOGON.BBS"},
         "old logon"},
    };

    orb::testing::Figures figures("hostile-inputs");
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir work;
        fs::create_directory(work.path() / "beside");
        orb::testing::WriteText(work.path() / "beside" / "KEEP.BBS", "not the swapper's\r\n");
        work.settings.graphic_support = 0;
        work.targets[0] = MakeTarget("LOGON", 1, 0, 1, 0, {"XMAS.BBS"});
        work.Display("LOGON.BBS", "old logon");
        work.WriteDataFiles();
        c.arrange(work);
        const auto before = Tree(work.path());
        const auto shown_before = Entries(work.display());

        testing::OrbentRun run = testing::RunOrbent(work.path());

        Lines lines = SplitLines(run.output);
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));  // first line, banner
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(work.DisplayNames(), c.display);
        if (!c.shown.empty()) {
            EXPECT_EQ(ReadText(work.display() / "LOGON.BBS"), c.shown);
        }
        // Nothing changed outside the Target directory but the run's lock file, made once and kept,
        auto after = Tree(work.path());
        EXPECT_EQ(after.erase(kRunLockFile), 1u);
        EXPECT_EQ(after, before);
        // but for copies of the display files the run changed, a link kept as a link to the same
        // place (a relative one made absolute, so that it still points there from originals/).
        for (const auto& [name, content] : Entries(work.path() / "originals")) {
            auto old = shown_before.find(name);
            ASSERT_NE(old, shown_before.end()) << name;
            EXPECT_EQ(content, old->second.starts_with("-> ../")
                                   ? "-> " + (work.display() / old->second.substr(3)).string()
                                   : old->second)
                << name;
        }
        EXPECT_FALSE(fs::is_symlink(work.display() / "LOGON.BBS"));
        ++tried;
        figures.Set("case " + std::to_string(tried) + ": " + c.what, Outcome(lines, run.status));
    }
    figures.Set("inputs_tried", tried);
    figures.Set("summary",
                std::to_string(tried) + " hostile inputs, each refused or kept inside, listed below");
    figures.SetSecondsSince("seconds", started);
    figures.Write();
}

}  // namespace
}  // namespace orb::swapper
