// One target planned and applied: where its screens come from, the names they get, what goes.
#include "swapper/run/apply_plan.h"
#include "swapper/run/file_names.h"
#include "swapper/run/plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>

#include "common/failure.h"
#include "tests/swapper/recording_output.h"
#include "tests/swapper/work_dir_support.h"
#include "tests/swapper/zip_support.h"

namespace orb::swapper {
namespace {

using orb::testing::ReadText;
using testing::MakeTarget;
using testing::MakeZip;
using testing::RecordingOutput;
using testing::WorkDir;
using testing::ZipEntry;
using Names = std::vector<std::string>;

class SwapTargetTest : public ::testing::Test {
  protected:
    SwapTargetTest() { work.bbs_type = 1; }  // no clear-screen line unless a test asks for one

    // Plans one target, LOGON unless told otherwise, to get `title` as the first slot of its
    // rotation, and applies the plan.
    TargetPlan Swap(const std::string& title, const std::string& name = "LOGON", int on = 1) {
        TargetPlan plan = Plan(title, name, on);
        Originals originals(work.path());
        ApplyTarget(plan, loaded, originals, out);
        return plan;
    }
    TargetPlan Plan(const std::string& title, const std::string& name = "LOGON", int on = 1) {
        loaded = work.Loaded();
        ScreenSource screens(loaded);
        Choice choice;
        choice.kind = Choice::Kind::kRotation;
        choice.slot = 1;
        choice.title = title;
        return PlanTarget(1, MakeTarget(name, on, 0, 1, 0, {title}), choice, loaded, screens, TargetListing(loaded));
    }
    int Failure(const std::string& title) {
        try {
            Swap(title);
        } catch (const orb::Failure& f) {
            return f.number();
        }
        return 0;
    }
    std::string Shown(const std::string& name) const { return ReadText(work.display() / name); }

    WorkDir work;
    SwapSettings loaded;
    RecordingOutput out;
};

TEST_F(SwapTargetTest, LooseScreenIsCopiedUnderTheTargetNameAndStays) {
    work.Screen("XMAS.BBS", "merry\r\n");
    work.Display("LOGON.BBS", "old ascii");
    work.Display("LOGON.SCR", "old ansi");
    work.Display("LOGON.RIP", "old rip");
    work.Display("OTHER.BBS", "not ours");
    work.settings.graphic_support = 0;
    // The title is padded with blanks and must still find XMAS.BBS. All three old LOGON files are
    // stale, though only one new file is written.
    Swap("XMAS.BBS    ");
    EXPECT_EQ(work.DisplayNames(), (Names{"LOGON.BBS", "OTHER.BBS"}));
    EXPECT_EQ(Shown("LOGON.BBS"), "merry\r\n");
    EXPECT_EQ(work.ScreenNames(), Names{"XMAS.BBS"});
    EXPECT_EQ(out.lines.front(), "!LOGON!");
}

TEST_F(SwapTargetTest, BlankTitleKeepsEveryDisplayFile) {
    // Mixed spellings, a type that is no display type and, below, an empty case twin of LOGON.BBS:
    // a blank title may not clear away any of them.
    for (const char* old : {"LOGON.BBS", "logon.scr", "Logon.Rip", "LOGON.TXT"}) work.Display(old, "old");
    work.Display("Logon.bbs", "");
    const Names before = work.DisplayNames();
    EXPECT_TRUE(Swap("").KeepsCurrentScreen());
    EXPECT_EQ(work.DisplayNames(), before);
    EXPECT_EQ(out.lines, (Names{"!LOGON!", "Rotation slot 1 of LOGON is blank; LOGON keeps its current screen."}));
}

TEST_F(SwapTargetTest, NamesAreFoundWithoutRegardToCase) {
    work.Screen("xmas.bbs", "text");
    work.Screen("Xmas.Rip", "rip");
    // Lower case in the setting and mixed case in the screen's name, so the upper case type in the
    // result can come from neither.
    work.settings.graphic_screen = "rip";
    Swap("XMAS.BBS");
    // The types of new files are upper case, the companion's too.
    EXPECT_EQ(work.DisplayNames(), (Names{"LOGON.BBS", "LOGON.RIP"}));
    EXPECT_EQ(Shown("LOGON.RIP"), "rip");
}

TEST_F(SwapTargetTest, InstalledFileKeepsTheNameOfTheOneItReplaces) {
    work.Screen("XMAS.BBS", "new text");
    work.Screen("XMAS.RIP", "new rip");
    work.Display("logon.bbs", "old");
    work.Display("logon.rip", "");  // an empty old file too, and it still names the new one
    Swap("xmas.bbs");
    EXPECT_EQ(work.DisplayNames(), (Names{"logon.bbs", "logon.rip"}));
    EXPECT_EQ(Shown("logon.bbs"), "new text");
    EXPECT_EQ(Shown("logon.rip"), "new rip");

    // Of several case variants all go, and the exact name wins.
    work.Display("LOGON.BBS", "old");
    // Three spellings now stand side by side: logon.bbs from the first swap and the two added
    // here. The companion still has only logon.rip, so that name is kept.
    work.Display("Logon.Bbs", "old twin");
    Swap("XMAS.BBS");
    EXPECT_EQ(work.DisplayNames(), (Names{"LOGON.BBS", "logon.rip"}));
}

TEST_F(SwapTargetTest, CompanionRules) {
    struct Case {
        const char* what;
        int support;
        std::string title;
        Names expected;
    } cases[] = {
        // The other text version goes in too; the graphic companion once.
        {"text screen, support on", 1, "XMAS.BBS", {"LOGON.BBS", "LOGON.RIP", "LOGON.SCR"}},
        {"ANSI screen, support on", 1, "XMAS.SCR", {"LOGON.BBS", "LOGON.RIP", "LOGON.SCR"}},
        {"support off", 0, "XMAS.BBS", {"LOGON.BBS", "LOGON.SCR"}},
        {"support other than 1", 2, "XMAS.BBS", {"LOGON.BBS", "LOGON.SCR"}},
        {"graphic title: copied under the graphic type, no companion", 1, "XMAS.RIP", {"LOGON.RIP"}},
        {"companion missing: no error", 1, "LONE.BBS", {"LOGON.BBS"}},
    };
    work.Screen("XMAS.BBS", "text");
    work.Screen("XMAS.SCR", "ansi");
    work.Screen("XMAS.RIP", "rip");
    work.Screen("LONE.BBS", "alone");
    for (const Case& c : cases) {
        for (const std::string& name : work.DisplayNames()) std::filesystem::remove(work.display() / name);
        work.settings.graphic_support = static_cast<std::int16_t>(c.support);
        Swap(c.title);
        EXPECT_EQ(work.DisplayNames(), c.expected) << c.what;
        if (std::find(c.expected.begin(), c.expected.end(), "LOGON.RIP") != c.expected.end()) {
            EXPECT_EQ(Shown("LOGON.RIP"), "rip") << c.what;
        }
    }
}

// A board that keeps both text versions: the chosen screen's same-named file of the other text
// type goes in with it, each with the first line of its own type; the graphic companion once.
// Without one, the old file of the other type goes as before.
TEST_F(SwapTargetTest, TextCompanionsFromTheArchive) {
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"XMAS.ASC", "x\r\nascii"},
                                              {"xmas.ans", "x\r\nansi"},
                                              {"XMAS.RIP", "rip"},
                                              {"ONLY.ASC", "x\r\nonly ascii"},
                                              {"ONLY.RIP", "only rip"},
                                              {"PICTURE.ANS", "x\r\nonly ansi"}});
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.settings.ascii_screen = "asc";  // the types as stored, in either case
    work.settings.ansi_screen = "ANS";
    work.bbs_type = 3;
    const std::string ascii = "@7|15|16\r\n", ansi = "@7\x1b[0;1m\r\n";
    struct Case {
        std::string title;
        std::map<std::string, std::string> shown;  // the display folder after the run
    } cases[] = {
        {"XMAS.ASC",
         {{"logon.ans", ansi + "ansi\r\n"}, {"logon.asc", ascii + "ascii\r\n"}, {"logon.rip", "rip"}}},
        {"xmas.ans",
         {{"logon.ans", ansi + "ansi\r\n"}, {"logon.asc", ascii + "ascii\r\n"}, {"logon.rip", "rip"}}},
        {"ONLY.ASC", {{"logon.asc", ascii + "only ascii\r\n"}, {"logon.rip", "only rip"}}},
        {"PICTURE.ANS", {{"logon.ans", ansi + "only ansi\r\n"}}},
        {"XMAS.RIP", {{"logon.rip", "rip"}}},  // a graphic screen has no text companion
    };
    for (const Case& c : cases) {
        for (const char* old : {"logon.asc", "logon.ans", "logon.rip"}) work.Display(old, "yesterday");
        out.lines.clear();
        const TargetPlan plan = Swap(c.title);
        std::map<std::string, std::string> shown;
        for (const std::string& name : work.DisplayNames()) shown[name] = Shown(name);
        EXPECT_EQ(shown, c.shown) << c.title;
        EXPECT_EQ(plan.Writes().size(), c.shown.size()) << c.title;
        EXPECT_FALSE(out.HasPart("ONLY.ANS") || out.HasPart("PICTURE.ASC"))
            << c.title << ": a missing one is not named";
    }
    EXPECT_EQ(work.ScreenNames(), Names{"HOLISCRN.ZIP"});

    // The run's lines: each companion as the screen, the clear-screen step for each text file (the
    // files of yesterday, not written by orbent, are kept in originals/ first).
    out.lines.clear();
    Swap("XMAS.ASC");
    std::erase_if(out.lines, [](const std::string& line) { return line.starts_with("Kept a copy of "); });
    EXPECT_EQ(out.lines,
              (Names{"!LOGON!", "XMAS.RIP",
                     "Copied XMAS.RIP from HOLISCRN.ZIP to " + loaded.target + "logon.rip",
                     "XMAS.ANS", "Copied XMAS.ANS from HOLISCRN.ZIP to " + loaded.target + "logon.ans",
                     "One moment please...", "Adding 'CLS' to XMAS.ANS...", "XMAS.ASC",
                     "Copied XMAS.ASC from HOLISCRN.ZIP to " + loaded.target + "logon.asc",
                     "One moment please...", "Adding 'CLS' to XMAS.ASC..."}));
}

TEST_F(SwapTargetTest, TextCompanionNames) {
    struct Case {
        const char* ascii;
        const char* ansi;
        const char* title;
        std::optional<std::string> companion;
    } cases[] = {
        {"BBS", "SCR", "XMAS.BBS", "XMAS.SCR"},
        {"BBS", "SCR", "xmas.scr", "xmas.BBS"},
        {"msg", "ans", "LOGON.MSG", "LOGON.ans"},  // the other type as stored
        {"BBS", "SCR", "XMAS.RIP", std::nullopt},
        {"BBS", "SCR", "NOTES.TXT", std::nullopt},
        {"BBS", "BBS", "XMAS.BBS", std::nullopt},  // one type for both: no other version
        {"BBS", "   ", "XMAS.BBS", std::nullopt},
        {"BBS", "RIP", "XMAS.BBS", std::nullopt},  // that is the graphic companion's
    };
    for (const Case& c : cases) {
        work.settings.ascii_screen = c.ascii;
        work.settings.ansi_screen = c.ansi;
        EXPECT_EQ(TextCompanionName(c.title, work.Loaded()), c.companion)
            << c.ascii << " " << c.ansi << " " << c.title;
    }
}

// Put in under a type the board does not read, a screen would only take the place of the ones it
// does: it is refused, and every display file stays.
TEST_F(SwapTargetTest, ScreenOfNoneOfTheTypesIsRefused) {
    work.Screen("NOTES.txt", "plain");
    work.Screen("LOGON1.BBS", "kit logon");
    work.Display("logon.asc", "the board's own");
    work.Display("logon.ans", "the board's own art");
    work.Display("logon.TXT", "older");
    work.settings.ascii_screen = "asc";
    work.settings.ansi_screen = "ans";
    work.settings.graphic_screen = "rip";
    work.bbs_type = 2;
    for (const std::string title : {"notes.txt", "LOGON1.BBS"}) {
        out.lines.clear();
        EXPECT_EQ(Swap(title).outcome, TargetPlan::Outcome::kOtherType) << title;
        EXPECT_EQ(work.DisplayNames(), (Names{"logon.TXT", "logon.ans", "logon.asc"})) << title;
        EXPECT_EQ(out.lines, (Names{"!LOGON!", title + " is of none of the types ASC, ANS, RIP; LOGON keeps its "
                                                       "current screen."}));
    }
    // A blank type is no type: nothing ends in it.
    work.settings.graphic_screen = "";
    out.lines.clear();
    Swap("LOGON1.BBS");
    EXPECT_TRUE(out.Has("LOGON1.BBS is of none of the types ASC, ANS; LOGON keeps its current screen."));
}

TEST_F(SwapTargetTest, ClearScreenLineOnTheInstalledFile) {
    work.Screen("XMAS.BBS", "title\r\nbody");
    work.Display("Logon.bbs", "old");
    work.bbs_type = 2;
    Swap("XMAS.BBS");
    // The header takes the place of the first line, "title", and "body" gets the line end it
    // lacked.
    EXPECT_EQ(Shown("Logon.bbs"), "@CLS@@0F@\r\nbody\r\n");
    // The message names the screen that was asked for, not the file it is installed as.
    EXPECT_TRUE(out.Has("Adding 'CLS' to XMAS.BBS..."));
}

TEST_F(SwapTargetTest, ClearScreenProgressLinesForEveryTypeButOnlyTextScreensChange) {
    work.Screen("XMAS.RIP", "rip\r\nbody");
    work.Display("LOGON.BBS", "old");
    work.bbs_type = 2;
    Swap("XMAS.RIP");
    EXPECT_EQ(work.DisplayNames(), Names{"LOGON.RIP"});
    // Were this treated as text, its first line "rip" would have given way to the header.
    EXPECT_EQ(Shown("LOGON.RIP"), "rip\r\nbody");
    EXPECT_TRUE(out.Has("One moment please..."));
    EXPECT_TRUE(out.Has("Adding 'CLS' to XMAS.RIP..."));
}

TEST_F(SwapTargetTest, ReplacedDisplayFileIsNeverMissing) {
    // The old file is swapped out in one step: its inode goes only when the new one is in.
    work.Screen("XMAS.BBS", "new\r\n");
    work.Display("LOGON.BBS", "old");
    work.Display("LOGON.SCR", "old ansi");
    // Opened before the swap but not read until after it, so getline shows what the old inode
    // holds then. A file rewritten in place would give the new text.
    std::ifstream held(work.display() / "LOGON.BBS");
    Swap("XMAS.BBS");
    std::string seen;
    std::getline(held, seen);
    EXPECT_EQ(seen, "old");  // the old file was never truncated in place
    EXPECT_EQ(work.DisplayNames(), Names{"LOGON.BBS"});
}

TEST_F(SwapTargetTest, EmptyLooseScreenCountsAsMissingAndStays) {
    work.Screen("XMAS.BBS", "");
    work.Display("LOGON.BBS", "old");
    // With the clear-screen line on, this would also catch an empty screen being installed as a
    // file with nothing but the header.
    work.bbs_type = 2;
    Swap("XMAS.BBS");
    EXPECT_EQ(Shown("LOGON.BBS"), "old");
    EXPECT_EQ(work.ScreenNames(), Names{"XMAS.BBS"});
    EXPECT_TRUE(out.Has("XMAS.BBS is not in " + loaded.source + "; LOGON keeps its current screen."));
}

// What a report reads off a target's plan before anything is done.
TEST_F(SwapTargetTest, PlanNamesEveryFileItWritesAndRemoves) {
    work.Screen("XMAS.BBS", "title\r\nbody\r\n");
    work.Screen("xmas.rip", "rip");
    work.Display("logon.scr", "old ansi");
    work.Display("LOGON.RIP", "old rip");
    work.Display("Logon.Rip", "old rip twin");
    work.bbs_type = 2;
    // Only planned, never applied, so the directory must still hold all three old files in the
    // next check.
    const TargetPlan plan = Plan("XMAS.BBS    ");
    EXPECT_EQ(work.DisplayNames(), (Names{"LOGON.RIP", "Logon.Rip", "logon.scr"}));  // nothing done yet
    EXPECT_EQ(plan.outcome, TargetPlan::Outcome::kInstall);
    // Asserted, not expected, because the lines below dereference both.
    ASSERT_TRUE(plan.companion && plan.companion->write);
    // Of the two old spellings the exact one is written over, and so its twin is the one listed
    // for removal.
    EXPECT_EQ(plan.companion->write->display_name, "LOGON.RIP");
    EXPECT_TRUE(plan.companion->write->replaces);
    EXPECT_EQ(plan.companion->lookup.screen->name, "xmas.rip");
    ASSERT_TRUE(plan.screen);
    EXPECT_EQ(plan.screen->display_name, "logon.bbs");  // spelled as the ANSI one
    // The name is borrowed from logon.scr, but no text file exists under it, so nothing is
    // replaced and logon.scr is removed separately.
    EXPECT_FALSE(plan.screen->replaces);
    // The size of the source before the header is put in: 5 for "title", 4 for "body" and 2 for
    // each of the two line ends.
    EXPECT_EQ(plan.screen->screen.size, 13u);
    EXPECT_EQ(plan.screen->header, "@CLS@@0F@");
    const std::vector<std::uint8_t> content = ContentOf(*plan.screen);
    // "body" already ends its line here, so no second line end is added.
    EXPECT_EQ(std::string(content.begin(), content.end()), "@CLS@@0F@\r\nbody\r\n");
    // LOGON.RIP is absent because it is overwritten; removing it as well would lose the new
    // companion.
    EXPECT_EQ(plan.removes, (Names{"Logon.Rip", "logon.scr"}));
}

TEST_F(SwapTargetTest, ArchiveScreensGoStraightToTheTarget) {
    // The entries cover the default method, stored and bzip2. One lies in a folder inside the
    // archive and is in lower case, so it must be found by its last name part without regard to
    // case.
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"XMAS.BBS", "from zip"},
                                              {"holidays/2026/xmas.rip", "zip rip", ZipEntry::kStore},
                                              {"SANTA.SCR", "bzip2 santa", ZipEntry::kBzip2}});
    work.Screen("XMAS.BBS", "loose copy");  // the archive wins, and the loose file stays as it was
    // Spelled unlike the file on disk, which must be found all the same; the messages below repeat
    // this spelling.
    work.settings.archive_file = "holiscrn.zip";
    Swap("XMAS.BBS");
    EXPECT_EQ(Shown("LOGON.BBS"), "from zip");
    EXPECT_EQ(Shown("LOGON.RIP"), "zip rip");
    EXPECT_EQ(work.ScreenNames(), (Names{"HOLISCRN.ZIP", "XMAS.BBS"}));
    EXPECT_EQ(ReadText(work.screens() / "XMAS.BBS"), "loose copy");
    // Lines as the run shows them: the companion's name and the screen's before each copy.
    EXPECT_EQ(
        out.lines,
        (Names{"!LOGON!", "XMAS.RIP", "Copied XMAS.RIP from holiscrn.zip to " + loaded.target + "LOGON.RIP",
               "XMAS.BBS", "Copied XMAS.BBS from holiscrn.zip to " + loaded.target + "LOGON.BBS"}));

    // A second swap from the same archive, again with a title in another case than the entry.
    Swap("santa.scr");
    EXPECT_EQ(Shown("LOGON.SCR"), "bzip2 santa");
}

TEST_F(SwapTargetTest, ScreenMissingFromTheArchiveIsTakenLoose) {
    // The archive is present and readable but lacks the title, which is what allows the fallback
    // to the loose file.
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"OTHER.BBS", "x"}});
    work.Screen("XMAS.BBS", "loose");
    work.settings.archive_file = "HOLISCRN.ZIP";
    Swap("XMAS.BBS");
    EXPECT_EQ(Shown("LOGON.BBS"), "loose");
    EXPECT_TRUE(out.Has("Copied " + loaded.source + "XMAS.BBS to " + loaded.target + "LOGON.BBS"));
}

// A configured archive has to exist and have content. The loose screen is no substitute for the
// archive itself, only for an entry it lacks.
TEST_F(SwapTargetTest, ArchiveMissingOrEmptyIsFailure251EvenWithTheScreenLoose) {
    work.Screen("XMAS.BBS", "loose");
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.Display("LOGON.BBS", "old");
    EXPECT_EQ(Failure("XMAS.BBS"), 251);
    // The name is now found, but with zero bytes, and that gives the same number as no file at
    // all.
    work.Screen("HOLISCRN.ZIP", "");
    EXPECT_EQ(Failure("XMAS.BBS"), 251);
    EXPECT_EQ(work.ScreenNames(), (Names{"HOLISCRN.ZIP", "XMAS.BBS"}));  // the sysop's empty file stays
    // A blank title needs no archive.
    EXPECT_EQ(Failure(""), 0);
}

TEST_F(SwapTargetTest, UnreadableArchiveIsAFailureNamingIt) {
    // Not empty, so this gets past the check behind failure 251 and fails only when it is opened
    // as a ZIP.
    work.Screen("HOLISCRN.ZIP", "this is not a zip archive at all");
    work.settings.archive_file = "HOLISCRN.ZIP";
    try {
        Swap("XMAS.BBS");
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no failure";
    } catch (const orb::Failure& f) {
        EXPECT_EQ(f.number(), 57);
        EXPECT_NE(f.DetailLine().find("HOLISCRN.ZIP: not a readable ZIP archive"), std::string::npos);
    }
}

TEST_F(SwapTargetTest, UnusableArchiveEntriesAreReportedAndTakenAsMissing) {
    const std::string big(static_cast<std::size_t>(ScreenArchive::kMaxEntrySize) + 1, 'x');
    MakeZip(work.screens() / "HOLISCRN.ZIP", {{"LOCKED.BBS", "secret text", ZipEntry::kDeflate, true},
                                              {"ODD.BBS", "odd method"},
                                              {"BROKEN.BBS", std::string(4000, 'b') + "broken text"},
                                              {"FLIPPED.BBS", std::string(4000, 'f') + "stored text", ZipEntry::kStore},
                                              {"HUGE.BBS", big},
                                              {"EMPTY.BBS", ""}});
    testing::PatchMethod(work.screens() / "HOLISCRN.ZIP", "ODD.BBS", 6);  // imploded: unpacked nowhere
    testing::CorruptData(work.screens() / "HOLISCRN.ZIP", "BROKEN.BBS");
    testing::CorruptData(work.screens() / "HOLISCRN.ZIP", "FLIPPED.BBS");
    work.settings.archive_file = "HOLISCRN.ZIP";
    work.settings.graphic_support = 0;
    struct Case {
        const char* title;
        const char* reason;
    } cases[] = {{"LOCKED.BBS", "(it is encrypted)"},
                 {"ODD.BBS", "(it is packed with a method that cannot be unpacked here (method 6"},
                 {"BROKEN.BBS", "(its packed data is damaged)"},
                 {"FLIPPED.BBS", "(its CRC does not match: it is damaged)"},
                 {"HUGE.BBS", "(it is larger than 16 MiB)"}};
    for (const Case& c : cases) {
        out.lines.clear();
        Swap(c.title);
        EXPECT_TRUE(work.DisplayNames().empty()) << c.title;
        // One line says why the screen is not there and that it is not loose either.
        ASSERT_EQ(out.lines.size(), 3u) << c.title;
        EXPECT_EQ(out.lines[1], c.title) << c.title;
        EXPECT_TRUE(out.lines[2].starts_with(std::string(c.title) + " in HOLISCRN.ZIP cannot be unpacked " + c.reason))
            << out.lines[2];
        EXPECT_TRUE(out.lines[2].ends_with(", nor is it in " + loaded.source + "; LOGON keeps its current screen."))
            << out.lines[2];
    }
    // An unusable entry is missing from the archive, so a loose file of that name serves, and the
    // archive's entry is named.
    work.Screen("LOCKED.BBS", "loose instead");
    out.lines.clear();
    Swap("LOCKED.BBS");
    EXPECT_EQ(Shown("LOGON.BBS"), "loose instead");
    EXPECT_TRUE(out.Has("LOCKED.BBS in HOLISCRN.ZIP is skipped: it is encrypted."));
    // An empty entry counts as missing, without a complaint about the archive.
    out.lines.clear();
    std::filesystem::remove(work.display() / "LOGON.BBS");
    Swap("EMPTY.BBS");
    EXPECT_TRUE(work.DisplayNames().empty());
    EXPECT_FALSE(out.HasPart("is skipped"));
}

TEST_F(SwapTargetTest, NamesThatAreNotPlainFileNamesAreRefused) {
    work.Display("LOGON.BBS", "old");
    std::filesystem::create_directory(work.path() / "outside");
    orb::testing::WriteText(work.path() / "outside" / "X.BBS", "outside");
    work.Screen(".X.BBS", "hidden");
    for (const std::string& title : Names{"../outside/X.BBS", "..\\X.BBS", "..", ".", "A\x1b[2J.BBS", ".X.BBS"}) {
        out.lines.clear();
        Swap(title);
        EXPECT_EQ(work.DisplayNames(), Names{"LOGON.BBS"}) << title;  // the target is left as it is
        ASSERT_EQ(out.lines.size(), 2u) << title;
        EXPECT_EQ(out.lines[1].rfind("Screen title ", 0), 0u) << title;
        EXPECT_EQ(out.lines[1].find('\x1b'), std::string::npos);  // shown as ^[
    }
    // A name beginning with "." would make a hidden display file, which no board shows.
    for (const std::string& name : Names{"..", "../disp", "A/B", ".LOGON", ".DAT\xAF.BBS"}) {
        out.lines.clear();
        Swap("X.BBS", name);
        EXPECT_EQ(out.lines.back(), "Target name " + Printable(name) + " is not a plain file name; target skipped.");
    }
    EXPECT_EQ(ReadText(work.path() / "outside" / "X.BBS"), "outside");

    // A file type that would leave the directory is skipped when old files are removed.
    work.settings.ansi_screen = "/..";
    out.lines.clear();
    Swap("");
    EXPECT_TRUE(out.Has("File type /.. does not make a plain file name; skipped."));
}

TEST_F(SwapTargetTest, MissingTargetDirectoryIsFailure76) {
    work.Screen("XMAS.BBS", "text");
    // This remove takes only an empty directory, so no display file may be created before it.
    std::filesystem::remove(work.display());
    try {
        Swap("XMAS.BBS");
        FAIL() << "no failure";
    } catch (const orb::Failure& f) {
        EXPECT_EQ(f.number(), 76);
        EXPECT_EQ(f.file(), work.display().string());
    }
}

TEST_F(SwapTargetTest, InactiveOrUnnamedTargetsAreNotTouched) {
    work.Display("LOGON.BBS", "old");
    work.Screen("X.BBS", "new");
    // A target that is switched off is a different outcome from one that keeps its screen over a
    // blank title, even though the files stay the same in both.
    EXPECT_FALSE(Swap("X.BBS", "LOGON", 0).KeepsCurrentScreen());
    // Only 1 switches a target on; other values are not read as yes.
    Swap("X.BBS", "LOGON", 2);
    // Switched on, but with no name there is nothing to install under.
    Swap("X.BBS", "");
    EXPECT_EQ(work.DisplayNames(), Names{"LOGON.BBS"});
    // Such targets are passed over in silence, without even the heading line.
    EXPECT_TRUE(out.lines.empty());
}

}  // namespace
}  // namespace orb::swapper
