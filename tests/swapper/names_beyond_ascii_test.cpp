// Names and paths with letters beyond ASCII, end to end: the data files hold them in code page 437,
// the file system, the log, the dry run and the JSON in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/data_files.h"
#include "swapper/reports/json_writer.h"
#include "swapper/run/file_names.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/work_dir_support.h"

namespace orb::swapper {
namespace {

using orb::testing::ReadText;
using orb::testing::WriteText;
using testing::MakeTarget;
using testing::OrbentOptions;
using testing::OrbentRun;
using testing::RunOrbent;
using Lines = std::vector<std::string>;

// In UTF-8: the file system's spellings.
const std::string kScreensUtf8 = "\u00e9crans";  // écrans
const std::string kFeteUtf8 = "f\u00eate.ans";   // fête.ans
const std::string kMenuUtf8 = "MEN\u00dc.ANS";   // MENÜ.ANS
// In code page 437: the data files' spellings, and a display file carried over from DOS.
const std::string kScreensCp437 = std::string("\x82") + "crans";
const std::string kMenuCp437 = "MEN\x9A";
const std::string kFeteCp437 = "F\x88TE.ANS";  // FêTE.ANS

// Lines show the data files' text and the file system's names in UTF-8, and nothing a terminal
// would take for a control code.
TEST(PrintableNames, ShowTheirTextInUtf8AndNoControlCode) {
    EXPECT_EQ(Printable("MEN\x9A \x1b[2J\x7f"), "MEN\u00dc ^[[2J^?");
    EXPECT_EQ(PrintableName("MEN\u00dc.ANS"), "MEN\u00dc.ANS");  // UTF-8, as Linux names files
    EXPECT_EQ(PrintableName("MEN\x9A.ANS"), "MEN\u00dc.ANS");    // code page 437, carried over from DOS
    EXPECT_EQ(PrintableName("a\u009b2Jb\x01"), "aM-^[2Jb^A");    // U+009B starts an escape sequence
    EXPECT_EQ(JsonWriter().Utf8String("MEN\x9A.ANS").Finish(), "\"MEN\u00dc.ANS\"\n");
}

class NamesBeyondAsciiTest : public ::testing::Test {
  protected:
    NamesBeyondAsciiTest() {
        std::filesystem::create_directory(work.path() / kScreensUtf8);
        WriteText(work.path() / kScreensUtf8 / kFeteUtf8, "\x1b[2J f\xc3\xaate\r\n");
        work.settings.source_path = kScreensCp437;
        work.settings.ansi_screen = "ANS";
        work.settings.graphic_support = 0;
        work.bbs_type = 1;
        work.targets[0] = MakeTarget(kMenuCp437, 1, 0, 1, 0, {kFeteCp437});
        work.WriteDataFiles();
    }

    OrbentRun Run(std::vector<std::string> args = {}) {
        OrbentOptions options;
        options.args = std::move(args);
        OrbentRun run = RunOrbent(work.path(), options);
        // Whatever is printed is UTF-8, and none of it twice encoded ("Ü" read as code page 437
        // is "├£").
        EXPECT_EQ(NameText(run.output, NameEncoding::kUtf8), run.output);
        EXPECT_EQ(run.output.find("\u251c"), std::string::npos) << run.output;
        return run;
    }
    static bool Has(const OrbentRun& run, const std::string& text) {
        return run.output.find(text) != std::string::npos;
    }

    testing::WorkDir work;
};

TEST_F(NamesBeyondAsciiTest, AScreenOfATargetWithAnAccentIsFoundWrittenAndPrintedInUtf8) {
    const OrbentRun dry = Run({"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.output;
    EXPECT_TRUE(Has(dry, "Target 1 MEN\u00dc: sequential rotation: slot 1 (F\u00eaTE.ANS)")) << dry.output;
    EXPECT_TRUE(
        Has(dry, "  screen F\u00eaTE.ANS: loose file " + kScreensUtf8 + "/" + kFeteUtf8 + ", 12 bytes"))
        << dry.output;
    EXPECT_TRUE(Has(dry, "  writes display/" + kMenuUtf8 + " (new), 12 bytes")) << dry.output;

    const OrbentRun json = Run({"--dry-run", "--json"});
    EXPECT_EQ(json.status, 0) << json.output;
    for (const std::string& member :
         Lines{"\"name\": \"MEN\u00dc\"", "\"title\": \"F\u00eaTE.ANS\"", "\"name\": \"" + kFeteUtf8 + "\"",
               "\"origin\": \"" + kScreensUtf8 + "/" + kFeteUtf8 + "\"",
               "\"file\": \"display/" + kMenuUtf8 + "\""})
        EXPECT_TRUE(Has(json, member)) << member << "\n" << json.output;

    const OrbentRun run = Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(work.DisplayNames(), Lines{kMenuUtf8});
    EXPECT_EQ(ReadText(work.display() / kMenuUtf8), "\x1b[2J f\xc3\xaate\r\n");
    EXPECT_TRUE(Has(run, "\n!MEN\u00dc!\n")) << run.output;
    EXPECT_TRUE(Has(run, "\nCopied " + kScreensUtf8 + "/" + kFeteUtf8 + " to display/" + kMenuUtf8 + "\n"))
        << run.output;

    // A path that an earlier --init stored as UTF-8 bytes names the same directory.
    work.settings.source_path = kScreensUtf8;
    work.WriteDataFiles();
    std::filesystem::remove(work.display() / kMenuUtf8);
    EXPECT_EQ(Run().status, 0);
    EXPECT_EQ(work.DisplayNames(), Lines{kMenuUtf8});
}

TEST_F(NamesBeyondAsciiTest, ADisplayFileCarriedOverFromDosIsReplacedUnderItsOwnName) {
    WriteText(work.display() / (kMenuCp437 + ".ANS"), "from DOS");
    WriteText(work.display() / (kMenuCp437 + ".BBS"), "its ASCII twin, from DOS");

    const OrbentRun dry = Run({"--dry-run"});
    EXPECT_TRUE(Has(dry, "  writes display/" + kMenuUtf8 + " (in place of the file of that name)"))
        << dry.output;
    EXPECT_TRUE(Has(dry, "  removes display/MEN\u00dc.BBS\n")) << dry.output;

    const OrbentRun run = Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(work.DisplayNames(), Lines{kMenuCp437 + ".ANS"});
    EXPECT_EQ(ReadText(work.display() / (kMenuCp437 + ".ANS")), "\x1b[2J f\xc3\xaate\r\n");
    EXPECT_TRUE(Has(run, " to display/" + kMenuUtf8 + "\n")) << run.output;
}

TEST_F(NamesBeyondAsciiTest, ATargetPathThatNamesNoDirectoryIsNamedInUtf8) {
    work.settings.target_path = "d\x82j\x85";  // déjà
    work.WriteDataFiles();
    const OrbentRun run = Run();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run, "d\u00e9j\u00e0: the directory does not exist")) << run.output;
}

}  // namespace
}  // namespace orb::swapper
