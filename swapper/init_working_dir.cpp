#include "swapper/init_working_dir.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "common/cp437.h"
#include "common/data_files.h"
#include "common/failure.h"
#include "common/file_io.h"
#include "common/records.h"
#include "common/starter_kit.h"

namespace fs = std::filesystem;

namespace orb::swapper {
namespace {

constexpr const char* kScreensFolder = "screens";
constexpr const char* kUsage = "usage: orbent --init DIR --display DISPLAY-DIR [--board NAME]";

Settings InitSettings(const std::string& target_path, const Board& board) {
    Settings s = Settings::Blank();
    s.source_path = std::string(kScreensFolder) + "/";  // relative to the working directory
    s.target_path = target_path;
    s.archive_file = kStarterArchive;
    s.ascii_screen = board.ascii;
    s.ansi_screen = board.ansi;
    s.graphic_screen = board.graphic;
    s.graphic_support = 0;
    return s;
}

Targets InitTargets(const Board& board) {
    Targets targets;
    targets.fill(TargetRecord::Blank());
    TargetRecord& logon = targets[0];
    logon.target_name = kInitTarget;
    logon.flagged = 1;
    logon.on_off = 0;  // the sysop switches it on in orbcfg, once a dry run looked right
    logon.sequence_type = 1;
    for (int i = 0; i < 3; ++i) logon.swap_screens[i] = "LOGON" + std::to_string(i + 1) + "." + board.ascii;
    return targets;
}

// Copies a fixed-size encoded record into a vector, so that it can stand in one list with the
// files read whole from the kit.
template <std::size_t N>
std::vector<std::uint8_t> ToVector(const std::array<std::uint8_t, N>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// "U+20AC" for the euro sign.
std::string CodePoint(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

// The display directory as ORBENT.INI stores it: absolute, ending in "/" when that still fits, in
// code page 437 as the DOS files hold their paths (the run spells it in UTF-8 again). Nothing when
// it cannot be stored (too long, or with a character the code page lacks); `err` says why.
std::optional<std::string> StoredDisplayPath(const fs::path& display, std::ostream& err) {
    std::error_code ec;
    fs::path absolute = fs::absolute(display, ec).lexically_normal();
    std::string path = absolute.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (ec || !fs::is_directory(absolute, ec)) {
        err << "orbent: the display directory " << path << " does not exist (or is not a directory);\n"
            << "        make it, or give the BBS's own display directory with --display\n";
        return std::nullopt;
    }
    // Bytes that are not UTF-8 (a directory carried over from DOS) are code page 437 already.
    std::string stored = path;
    if (DecodeUtf8(path)) {
        std::optional<std::string> cp437 = NameInCp437(path);
        if (!cp437) {
            const char32_t missing = FirstCharacterNotInCp437(path).value_or(0);
            std::string glyph;
            AppendUtf8(glyph, missing);
            err << "orbent: the display directory " << path << " has the character " << glyph << " ("
                << CodePoint(missing) << "),\n"
                << "        which ORBENT.INI cannot hold: it keeps its paths in code page 437, as the DOS\n"
                << "        files do; give a path without it (a symbolic link, say)\n";
            return std::nullopt;
        }
        stored = *cp437;
    }
    if (stored.size() > width::kPath) {
        err << "orbent: the display directory " << path << " is " << stored.size()
            << " characters long, and ORBENT.INI holds " << width::kPath << " at most;\n"
            << "        give a shorter path to it (a symbolic link, say)\n";
        return std::nullopt;
    }
    if (stored.size() < width::kPath && stored.back() != '/') stored += '/';
    return stored;
}

// `text` in lines of at most `width` characters (but for longer words), each after `indent`.
std::string Wrapped(const std::string& text, std::size_t width, const std::string& indent) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) out += indent + line + "\n";
    return out;
}

void PrintNextSteps(const fs::path& dir, const std::string& target_path, std::size_t holidays,
                    const Board& board, std::ostream& out) {
    const std::string d = dir.string();
    const std::string package =
        "package " + std::to_string(board.bbs_type) + ", " + PackageName(board.bbs_type);
    out << "Made the working directory " << d << " for " << board.title << ":\n"
        << "  ORBENT.INI            screens from screens/" << kStarterArchive << ", display files in "
        << target_path << ",\n"
        << "                        types " << board.ascii << ", " << board.ansi << " and " << board.graphic
        << ", graphic support off\n"
        << "  BBSTYPE.DAT           "
        << (board.bbs_type == 1 ? package + ": no clear-screen line, the screens go in\n" +
                                      std::string(24, ' ') + "as they are"
                                : package)
        << "\n"
        << "  SWAP.DAT              target " << kInitTarget << ": holidays, else LOGON1-3." << board.ascii
        << " in sequence; switched OFF\n"
        << "  ORBENT.DAT            " << holidays << " starter holidays\n"
        << "  screens/" << kStarterArchive << "  the screen pack\n"
        << "\n"
        << "Check on " << board.title << ":\n"
        << Wrapped(board.check, 76, "  ") << "\n"
        << "Next steps:\n"
        << "  1. cd " << d << " && orbent --dry-run\n"
        << "     shows what a run would put in place, changing nothing.\n"
        << "  2. orbcfg, Edit Swap Database: switch " << kInitTarget
        << " on (and add your other display files).\n"
        << "  3. orbent: tonight's swap.\n"
        << "  4. Run it every night, with the systemd timer:\n"
        << "       systemctl enable --now orbent@$(systemd-escape --path " << d << ").timer\n"
        << "     or from cron:\n"
        << "       5 0 * * *  cd " << d << " && orbent >>orbent.log 2>&1\n";
}

}  // namespace

// InitWorkingDir pairs these names by index with its list of contents, so a new or moved entry has
// to be changed in both places.
std::vector<fs::path> InitFiles() {
    // The settings last: a directory with ORBENT.INI is one that --init finished.
    return {fs::path(kScreensFolder) / kStarterArchive, kHolidaysFile, kBbsTypeFile, kTargetsFile, kSettingsFile};
}

int InitWorkingDir(const fs::path& dir_given, const fs::path& display, const std::optional<fs::path>& kit,
                   const Board& board, std::ostream& out, std::ostream& err) {
    std::optional<std::string> target_path = StoredDisplayPath(display, err);
    if (!target_path) return 1;

    std::error_code ec;
    const fs::path dir = fs::absolute(dir_given, ec).lexically_normal();
    bool any_exists = false;
    for (const fs::path& name : InitFiles()) {
        if (fs::exists(fs::symlink_status(dir / name, ec))) {
            err << "orbent: " << (dir / name).string() << " exists already\n";
            any_exists = true;
        }
    }
    if (any_exists) {
        err << "orbent: --init writes over nothing: nothing was written\n";
        return 1;
    }
    if (!kit) {
        err << "orbent: the starter kit (ORBENT.DAT and " << kStarterArchive << ") for " << board.title
            << " is not installed; looked in\n";
        for (const fs::path& candidate : StarterKitCandidates())
            err << "        " << KitFolder(candidate, board).string() << "\n";
        return 1;
    }

    std::vector<fs::path> written;
    try {
        const std::vector<std::uint8_t> holidays = ReadWhole(*kit / kHolidaysFile);
        const std::vector<std::vector<std::uint8_t>> contents = {
            ReadWhole(*kit / kStarterArchive),
            holidays,
            ToVector(BbsType{static_cast<std::int16_t>(board.bbs_type)}.Encode()),
            EncodeTargets(InitTargets(board)),
            ToVector(InitSettings(*target_path, board).Encode()),
        };
        fs::create_directories(dir / kScreensFolder, ec);
        if (ec) throw FailureFromErrno(ec.value(), (dir / kScreensFolder).string());

        const std::vector<fs::path> names = InitFiles();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!AtomicCreateFile(dir / names[i], contents[i])) throw FailureFromErrno(EEXIST, (dir / names[i]).string());
            written.push_back(dir / names[i]);
        }
        std::size_t count = holidays.size() >= HolidayRecord::kSize
                                ? static_cast<std::size_t>(std::max<int>(
                                      0, HolidayRecord::Decode(Bytes(holidays.data(), HolidayRecord::kSize)).month))
                                : 0;
        PrintNextSteps(dir, NameText(*target_path, NameEncoding::kCp437), count, board, out);
        return 0;
    } catch (const Failure& failure) {
        // All or nothing: what this run wrote goes again, and nothing it did not write is touched.
        for (const fs::path& file : written) fs::remove(file, ec);
        err << "orbent: --init failed, nothing was written: " << failure.DetailLine() << "\n";
        return 1;
    }
}

int RunInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> dir;
    std::optional<std::string> display;
    std::optional<std::string> board_name;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--display" && i + 1 < args.size() && !display) {
            display = args[++i];
        } else if (args[i] == "--board" && i + 1 < args.size() && !board_name) {
            board_name = args[++i];
        } else if (!args[i].empty() && args[i][0] != '-' && !dir) {
            dir = args[i];
        } else {
            dir.reset();
            break;
        }
    }
    if (!dir || !display || display->empty()) {
        err << "orbent: --init needs the working directory to make and the BBS's display directory\n"
            << kUsage << "\n";
        return 2;
    }
    const Board* board = board_name ? FindBoard(*board_name) : &DefaultBoard();
    if (board == nullptr) {
        err << "orbent: --board knows " << BoardNames() << "; not " << *board_name << "\n" << kUsage << "\n";
        return 2;
    }
    return InitWorkingDir(*dir, *display, FindStarterKit(*board), *board, out, err);
}

}  // namespace orb::swapper
