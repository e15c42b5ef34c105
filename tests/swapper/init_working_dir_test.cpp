// orbent --init: its refusals write nothing; a fresh working directory, once its target is
// switched on, runs as a board should.
#include "swapper/init_working_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/data_files.h"
#include "common/starter_kit.h"
#include "common/utilities.h"
#include "swapper/archive/archive.h"
#include "tests/support/temp_dir.h"
#include "tests/swapper/orbent_process_support.h"
#include "tests/swapper/png_image.h"

namespace orb::swapper {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadBytes;
using orb::testing::ReadText;
using orb::testing::TempDir;
using orb::testing::WriteText;

class InitTest : public ::testing::Test {
  protected:
    InitTest() {
        fs::create_directories(kit);
        WriteText(kit / kHolidaysFile, "kit database");
        WriteText(kit / kStarterArchive, "kit archive");
        fs::create_directories(display);
    }

    int Init(const fs::path& dir, const fs::path& display_dir, const std::optional<fs::path>& from,
             const Board& board = DefaultBoard()) {
        out.str("");
        err.str("");
        return InitWorkingDir(dir, display_dir, from, board, out, err);
    }

    // Every file and folder under `dir`, relative to it.
    std::vector<std::string> Tree(const fs::path& dir) const {
        std::vector<std::string> names;
        if (!fs::exists(dir)) return names;
        // The iterator lists a symlink under its own name without following it, and
        // lexically_relative works on the text of the path alone, so a dangling link still shows
        // up in the result.
        for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().lexically_relative(dir));
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    TempDir scratch;
    fs::path kit = scratch / "kit";
    fs::path display = scratch / "disp";
    fs::path board = scratch / "bbs" / "orbent";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(InitTest, AFreshDirectoryGetsTheFiveFilesWithLogonSwitchedOff) {
    ASSERT_EQ(Init(board, display, kit), 0) << err.str();
    // Six names for five files, as the `screens` folder is listed too. Capitals sort before small
    // letters, which puts SWAP.DAT ahead of it.
    EXPECT_EQ(Tree(board), (std::vector<std::string>{"BBSTYPE.DAT", "ORBENT.DAT", "ORBENT.INI", "SWAP.DAT", "screens",
                                                     "screens/HOLISCRN.ZIP"}));
    EXPECT_EQ(ReadText(board / kHolidaysFile), "kit database");
    EXPECT_EQ(ReadText(board / "screens" / kStarterArchive), "kit archive");
    EXPECT_EQ(ReadBbsType(board / kBbsTypeFile), 2);

    Settings s = ReadSettings(board / kSettingsFile);
    EXPECT_EQ(Trim(s.source_path), "screens/");
    EXPECT_EQ(Trim(s.target_path), display.string() + "/");
    EXPECT_EQ(Trim(s.archive_file), "HOLISCRN.ZIP");
    EXPECT_EQ(s.ascii_screen + s.ansi_screen + s.graphic_screen, "BBSANSRIP");
    EXPECT_EQ(s.graphic_support, 0);

    Targets targets = LoadTargets(board / kTargetsFile);
    EXPECT_EQ(Trim(targets[0].target_name), "LOGON");
    EXPECT_EQ(targets[0].on_off, 0);
    EXPECT_EQ(targets[0].flagged, 1);
    EXPECT_EQ(targets[0].sequence_type, 1);
    // The rotation is three screens long: index 2 holds the third name, and index 3 is the first
    // empty place.
    EXPECT_EQ(Trim(targets[0].swap_screens[2]), "LOGON3.BBS");
    EXPECT_EQ(Trim(targets[0].swap_screens[3]), "");
    for (int t = 1; t < kTargetCount; ++t) EXPECT_EQ(targets[t], TargetRecord::Blank());

    for (const char* step : {"orbent --dry-run", "switch LOGON on", "systemd-escape --path", "5 0 * * *"})
        EXPECT_NE(out.str().find(step), std::string::npos) << step << "\n" << out.str();
}

TEST_F(InitTest, ABoardGetsItsPackageTypesAndRotationInItsType) {
    struct Case {
        const char* board;
        int bbs_type;
        const char* types;  // ASCII, ANSI, graphic
        const char* rotation;
    } cases[] = {
        {"synchronet", 2, "ASCANSRIP", "LOGON3.ASC"}, {"Mystic", 1, "ASCANSRIP", "LOGON3.ASC"},
        {"wwiv", 1, "MSGANSRIP", "LOGON3.MSG"},       {"renegade", 3, "ASCANSRIP", "LOGON3.ASC"},
        {"PCBoard", 5, "BBSANSRIP", "LOGON3.BBS"},
    };
    for (const Case& c : cases) {
        const Board* board = FindBoard(c.board);
        ASSERT_NE(board, nullptr) << c.board;
        const fs::path dir = scratch / c.board;
        ASSERT_EQ(Init(dir, display, kit, *board), 0) << err.str();
        EXPECT_EQ(ReadBbsType(dir / kBbsTypeFile), c.bbs_type) << c.board;
        Settings s = ReadSettings(dir / kSettingsFile);
        EXPECT_EQ(s.ascii_screen + s.ansi_screen + s.graphic_screen, c.types) << c.board;
        EXPECT_EQ(Trim(LoadTargets(dir / kTargetsFile)[0].swap_screens[2]), c.rotation) << c.board;
        EXPECT_NE(out.str().find(std::string("for ") + board->title + ":"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(std::string("Check on ") + board->title + ":\n  "), std::string::npos)
            << out.str();
    }
}

TEST_F(InitTest, RefusalsWriteNothing) {
    fs::create_directories(board / "screens");
    WriteText(board / kTargetsFile, "the sysop's own");
    fs::create_symlink("nowhere", board / "screens" / kStarterArchive);  // dangling: still a name in use
    EXPECT_EQ(Init(board, display, kit), 1);
    // Both clashes are looked for in the output of the same call, so init has to go on checking
    // after the first one it finds.
    EXPECT_NE(err.str().find((board / kTargetsFile).string() + " exists already"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find((board / "screens" / kStarterArchive).string() + " exists already"), std::string::npos);
    // These are just the names the test itself put there. ORBENT.INI and the other files that did
    // not clash must be absent as well, so the checks have to come before the first write.
    EXPECT_EQ(Tree(board), (std::vector<std::string>{"SWAP.DAT", "screens", "screens/HOLISCRN.ZIP"}));
    EXPECT_EQ(ReadText(board / kTargetsFile), "the sysop's own");

    const fs::path fresh = scratch / "fresh";
    WriteText(scratch / "a-file", "x");
    // Two members share their names with the fixture's, but the initialisers below stand outside
    // the struct, so `display` and `kit` there mean the fixture's folders.
    struct Case {
        const char* what;
        fs::path display;
        std::optional<fs::path> kit;
        const char* message;
    } cases[] = {
        {"missing display directory", scratch / "no-such-dir", kit, "does not exist"},
        {"display is a file", scratch / "a-file", kit, "does not exist"},
        {"no kit", display, std::nullopt, "starter kit"},
    };
    // The cases share one target directory. As each must leave it uncreated, the next starts from
    // the same state.
    for (const Case& c : cases) {
        EXPECT_EQ(Init(fresh, c.display, c.kit), 1) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        EXPECT_FALSE(fs::exists(fresh)) << c.what;
    }
}

TEST_F(InitTest, TheDisplayPathMustFitItsThirtyCharacters) {
    // A scratch folder path of n characters, n > the scratch path's own length + 1.
    auto folder_of_length = [&](std::size_t n) {
        // The 1 is for the separator. With a scratch path of 16 characters and n = 30, the name
        // gets 13 letters: 16 + 1 + 13 = 30. The subtraction is unsigned, so a smaller n would
        // wrap round to a huge length.
        fs::path p = scratch.path() / std::string(n - scratch.path().string().size() - 1, 'd');
        fs::create_directories(p);
        return p;
    };
    // The shortest folder asked for below is 29 characters: a scratch path of 27 leaves one letter
    // for its name, and 28 would leave none.
    if (scratch.path().string().size() > 27) GTEST_SKIP() << "the scratch folder's path is too long";
    const fs::path exactly30 = folder_of_length(30);
    ASSERT_EQ(Init(scratch / "a", exactly30, kit), 0) << err.str();
    // Compared without Trim, since a path of 30 characters fills the field and leaves no padding.
    EXPECT_EQ(ReadSettings(scratch / "a" / kSettingsFile).target_path, exactly30.string());  // no room for the "/"

    const fs::path of29 = folder_of_length(29);
    // As typed this is 31 characters, one too many. It fits because the slashes at the end are
    // dropped and a single one is put back: 29 + 1 = 30.
    ASSERT_EQ(Init(scratch / "b", of29.string() + "//", kit), 0) << err.str();
    EXPECT_EQ(ReadSettings(scratch / "b" / kSettingsFile).target_path, of29.string() + "/");

    EXPECT_EQ(Init(scratch / "c", folder_of_length(31), kit), 1);
    EXPECT_NE(err.str().find("is 31 characters long, and ORBENT.INI holds 30 at most"), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(scratch / "c"));

    // A relative display directory is taken from the current directory and stored absolute.
    fs::path was = fs::current_path();
    // The current directory belongs to the whole process. The status is kept and checked after the
    // old directory is restored, because a failing ASSERT returns at once and would leave later
    // tests in a folder that is about to go.
    fs::current_path(scratch.path());
    int status = Init(scratch / "d", "disp", kit);
    fs::current_path(was);
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(Trim(ReadSettings(scratch / "d" / kSettingsFile).target_path), display.string() + "/");
}

TEST_F(InitTest, TheDisplayPathIsStoredInCodePage437AndOneItCannotSpellIsRefused) {
    if (scratch.path().string().size() > 24) GTEST_SKIP() << "the scratch folder's path is too long";
    const fs::path accented = scratch / "d\u00e9j\u00e0";  // déjà
    fs::create_directories(accented);
    ASSERT_EQ(Init(scratch / "a", accented, kit), 0) << err.str();
    EXPECT_EQ(Trim(ReadSettings(scratch / "a" / kSettingsFile).target_path),
              scratch.path().string() + "/d\x82j\x85/");
    EXPECT_NE(out.str().find("display files in " + accented.string() + "/,"), std::string::npos) << out.str();

    const fs::path euro = scratch / "disp\u20ac";
    fs::create_directories(euro);
    EXPECT_EQ(Init(scratch / "b", euro, kit), 1);
    EXPECT_NE(
        err.str().find("the display directory " + euro.string() + " has the character \u20ac (U+20AC),"),
        std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("code page 437"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(scratch / "b"));
}

TEST(InitCommandLine, WrongCommandLinesAreStatusTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"dir"},
             {"--display", "x"},
             {"dir", "--display"},
             {"dir", "--display", ""},
             {"a", "b", "--display", "x"},
             {"dir", "--display", "x", "--display", "y"},
             {"dir", "--force", "--display", "x"},
             {"dir", "--display", "x", "--board"},
             {"dir", "--board", "wwiv", "--display", "x", "--board", "wwiv"},
             {"dir", "--display", "x", "--board", "telegard"},
             {"dir", "--display", "x", "--board", ""}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunInit(args, out, err), 2) << ::testing::PrintToString(args);
        EXPECT_NE(err.str().find("usage: orbent --init DIR --display DISPLAY-DIR [--board NAME]"),
                  std::string::npos);
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunInit({"dir", "--display", "x", "--board", "telegard"}, out, err), 2);
    EXPECT_NE(err.str().find(
                  "--board knows wildcat, renegade, spitfire, pcboard, rybbs, synchronet, mystic, enigma, "
                  "wwiv, talisman; not telegard"),
              std::string::npos)
        << err.str();
}

TEST(InitCommandLine, BoardsAreFoundByNameInAnyLetterCase) {
    struct Case {
        const char* given;
        const char* board;
    } cases[] = {{"WWIV", "wwiv"},         {"ENiGMA\xC2\xBD", "enigma"}, {"enigma½", "enigma"},
                 {"enigma-bbs", "enigma"}, {"Enigma", "enigma"},         {"SBBS", "synchronet"},
                 {"Wildcat!", "wildcat"},  {"Wildcat! 3.x", "wildcat"},  {"talisman", "talisman"}};
    for (const Case& c : cases) {
        const Board* board = FindBoard(c.given);
        ASSERT_NE(board, nullptr) << c.given;
        EXPECT_STREQ(board->name, c.board) << c.given;
    }
    for (const char* unknown : {"", "wwiv ", "enigma1/2", "synchronet3"})
        EXPECT_EQ(FindBoard(unknown), nullptr) << unknown;
}

// The real program and the real kit: a new board, its target switched on, run on an ordinary
// night, on Christmas, on Easter (from the built-in table and computed), on Hanukkah, and in the
// seasons: on a day inside, on their last day (the Holiday season's in the next year) and on the
// day after, when the one-day holiday or the rotation takes the screen back.
TEST(InitAndRun, ANewBoardRunsFromTheStarterKit) {
    TempDir scratch;
    const fs::path board = scratch / "my board";
    fs::create_directories(scratch / "display");
    testing::OrbentOptions init;
    init.args = {"--init", board.string(), "--display", (scratch / "display").string()};
    testing::OrbentRun made = testing::RunOrbent(scratch.path(), init);
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_TRUE(FindStarterKit());
    EXPECT_EQ(ReadBytes(board / kHolidaysFile), ReadBytes(*FindStarterKit() / kHolidaysFile));

    // Switched off, a run touches nothing.
    testing::OrbentRun off = testing::RunOrbent(board);
    EXPECT_EQ(off.status, 0) << off.output;
    EXPECT_TRUE(fs::is_empty(scratch / "display"));

    Targets targets = LoadTargets(board / kTargetsFile);
    targets[0].on_off = 1;
    SaveTargets(targets, board / kTargetsFile);
    struct Night {
        const char* when;
        const char* screen;  // the heading on the screen's first framed line
    } nights[] = {
        {"2026-06-10 00:05:00", "Welcome"},  // the rotation's first screen
        {"2026-06-11 00:05:00", "Welcome, caller"},
        {"2026-12-25 00:05:00", "Merry Christmas"},
        {"1998-04-12 00:05:00", "Happy Easter"},
        {"2026-04-05 00:05:00", "Happy Easter"},
        {"2026-12-05 00:05:00", "Happy Hanukkah"},
        {"2026-10-25 00:05:00", "Halloween Week"},
        {"2026-10-30 00:05:00", "Halloween Week"},
        {"2026-10-31 00:05:00", "Happy Halloween"},
        {"2026-12-10 00:05:00", "Happy Holidays"},
        {"2027-01-01 00:05:00", "Happy New Year"},
        {"2027-01-06 00:05:00", "Happy Holidays"},
        {"2027-01-07 00:05:00", "Good to see you"},  // the rotation's third screen
        {"2027-02-13 00:05:00", "Valentine's Week"},
        {"2027-02-14 00:05:00", "Happy Valentine's Day"},
    };
    for (const Night& night : nights) {
        testing::OrbentOptions options;
        options.when = night.when;
        testing::OrbentRun run = testing::RunOrbent(board, options);
        EXPECT_EQ(run.status, 0) << night.when << "\n" << run.output;
        std::vector<std::string> shown;
        for (const auto& e : fs::directory_iterator(scratch / "display")) shown.push_back(e.path().filename());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"LOGON.ANS", "LOGON.BBS"})) << night.when;
        std::string screen = ReadText(scratch / "display" / "LOGON.BBS");
        EXPECT_TRUE(screen.starts_with("@CLS@@0F@\r\n")) << night.when;
        EXPECT_NE(screen.find(std::string("@0F@ ") + night.screen + " @"), std::string::npos) << night.when;
        std::string ansi = ReadText(scratch / "display" / "LOGON.ANS");
        EXPECT_TRUE(ansi.starts_with("@CLS@\x1b[0;1m\r\n")) << night.when;
        EXPECT_NE(ansi.find(std::string("m ") + night.screen + " \x1b["), std::string::npos) << night.when;
    }
}

// The real program and each board's form of the real kit, on a display directory that holds the
// board's own logon screens in both text versions, in lower case, as boards on Linux name them: an
// ordinary night and Christmas put the kit's screens in the board's type and codes in place under
// the board's own names, both versions, the board's own kept in originals/, the check finds nothing wrong, and the year's pictures
// show each screen's frame in its colour on every row, no row left blank.
TEST(InitAndRun, EachBoardGetsTheKitInItsOwnForm) {
    struct Case {
        const char* board;
        const char* text_file;        // the display file of the ASCII type, as the board names it
        const char* first_line;       // of the installed ASCII screen
        const char* ansi_first_line;  // of the installed ANSI screen
        const char* white;            // the colour code of the headings (white) in its ASCII screens
        bool coloured;                // whether the board reads colour codes in text screens
    } cases[] = {
        {"wildcat", "logon.bbs", "@CLS@@0F@", "@CLS@\x1b[0;1m", "@0F@", true},
        {"renegade", "logon.asc", "@7|15|16", "@7\x1b[0;1m", "|15", true},
        {"spitfire", "logon.bbs", "@CLS@", "@CLS@\x1b[0;1m", "", false},
        {"pcboard", "logon.bbs", "@cls@@x0F", "@cls@\x1b[0;1m", "@X0F", true},
        {"rybbs", "logon.bbs", "@CLS@", "@CLS@\x1b[0;1m", "", false},
        {"synchronet", "logon.asc", "@CLS@@0F@", "@CLS@\x1b[0;1m", "\x01n\x01h\x01w", true},
        // Package 1 writes no first line: the kit's ANSI screens clear with their own.
        {"mystic", "logon.asc", "|CL", "\x1b[2J", "|15", true},
        {"enigma", "logon.asc", "", "\x1b[2J", "", false},
        {"wwiv", "logon.msg", "\f", "\x1b[2J", "|15", true},
        {"talisman", "logon.asc", "", "\x1b[2J", "|15", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        TempDir scratch;
        const fs::path board = scratch / "orbent";
        const fs::path display = scratch / "display";
        fs::create_directories(display);
        WriteText(display / c.text_file, "the board's own\r\n");
        WriteText(display / "logon.ans", "\x1b[2Jthe board's own\r\n");
        testing::OrbentOptions init;
        init.args = {"--init", board.string(), "--display", display.string(), "--board", c.board};
        testing::OrbentRun made = testing::RunOrbent(scratch.path(), init);
        ASSERT_EQ(made.status, 0) << made.output;
        const std::optional<fs::path> kit = FindStarterKit(*FindBoard(c.board));
        ASSERT_TRUE(kit);
        EXPECT_EQ(ReadBytes(board / kHolidaysFile), ReadBytes(*kit / kHolidaysFile));
        EXPECT_EQ(ReadBytes(board / "screens" / kStarterArchive), ReadBytes(*kit / kStarterArchive));
        const std::string type = ToUpper(fs::path(c.text_file).extension().string());
        // Every holiday's screen in the board's ASCII type, and its ANSI version beside it.
        ScreenArchive pack(board / "screens" / kStarterArchive);
        for (const HolidayRecord& h : LoadHolidays(board / kHolidaysFile)) {
            const std::string title = ToUpper(Trim(h.screen_title));
            EXPECT_TRUE(title.ends_with(type)) << title;
            const std::string ansi = title.substr(0, title.size() - 3) + "ANS";
            EXPECT_EQ(pack.Fetch(ansi).state, ScreenArchive::State::kRead) << ansi;
        }

        Targets targets = LoadTargets(board / kTargetsFile);
        targets[0].on_off = 1;
        SaveTargets(targets, board / kTargetsFile);
        for (auto [when, heading] : {std::pair{"2026-06-10 00:05:00", "Welcome"},
                                     std::pair{"2026-12-25 00:05:00", "Merry Christmas"}}) {
            testing::OrbentOptions options;
            options.when = when;
            testing::OrbentRun run = testing::RunOrbent(board, options);
            EXPECT_EQ(run.status, 0) << when << "\n" << run.output;
            std::vector<std::string> shown;
            for (const auto& e : fs::directory_iterator(display)) shown.push_back(e.path().filename());
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, (std::vector<std::string>{"logon.ans", c.text_file}))
                << when << ": the board's own names";
            const std::string screen = ReadText(display / c.text_file);
            EXPECT_TRUE(screen.starts_with(std::string(c.first_line) + "\r\n")) << when << "\n" << screen;
            EXPECT_NE(screen.find(std::string(c.white) + " " + heading + " "), std::string::npos) << when;
            const std::string ansi = ReadText(display / "logon.ans");
            EXPECT_TRUE(ansi.starts_with(std::string(c.ansi_first_line) + "\r\n")) << when << "\n" << ansi;
            EXPECT_NE(ansi.find(std::string("\x1b[0;1;37m ") + heading + " "), std::string::npos) << when;
            // The board's own screens were kept on the first night, and nothing more since.
            std::vector<std::string> kept;
            for (const auto& e : fs::directory_iterator(board / "originals")) kept.push_back(e.path().filename());
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(kept, (std::vector<std::string>{"logon.ans", c.text_file})) << when;
            EXPECT_EQ(ReadText(board / "originals" / c.text_file), "the board's own\r\n");
        }

        testing::OrbentOptions check;
        check.args = {"--check"};
        testing::OrbentRun checked = testing::RunOrbent(board, check);
        EXPECT_EQ(checked.status, 0) << checked.output;
        EXPECT_NE(checked.output.find("No problems found."), std::string::npos) << checked.output;

        testing::OrbentOptions render;
        render.args = {"--calendar", "2026", "--render", (scratch / "pictures").string()};
        testing::OrbentRun rendered = testing::RunOrbent(board, render);
        if (rendered.output.find("libansilove") != std::string::npos && !fs::exists(scratch / "pictures"))
            GTEST_SKIP() << "libansilove is not installed";
        EXPECT_EQ(rendered.status, 0) << rendered.output;
        int pictures = 0;
        for (const auto& e : fs::directory_iterator(scratch / "pictures")) {
            ++pictures;
            const testing::Image image = testing::ReadPng(ReadBytes(e.path()));
            ASSERT_GT(image.Rows(), 5) << e.path();
            EXPECT_FALSE(image.Lit(0, 0)) << e.path() << ": the first line shows";
            for (int row = 1; row < image.Rows(); ++row)
                EXPECT_TRUE(image.Lit(0, row)) << e.path() << " row " << row;
        }
        EXPECT_GE(pictures, 20);
        // Christmas's frame is green where the board reads colour codes, grey where it reads none.
        const testing::Image xmas =
            testing::ReadPng(ReadBytes(scratch / "pictures" / ("2026-12-25-XMAS" + type + ".png")));
        const testing::Rgb frame = c.coloured ? testing::Rgb{0, 170, 0} : testing::Rgb{170, 170, 170};
        EXPECT_EQ(xmas.Ink(0, 2), frame);
    }
}

}  // namespace
}  // namespace orb::swapper
