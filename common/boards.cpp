#include "common/boards.h"

#include <array>

namespace orb {
namespace {

// Each board's conventions are its own documentation's (cited in the README). Package 1 writes
// no clear-screen line, so the kit's screens of those boards clear the screen themselves.
// clang-format off
constexpr std::array<Board, 10> kBoards = {{
    {"wildcat", "Wildcat! 3.x", "wildcat!", 2, "BBS", "ANS", "RIP",
     ColourCodes::kWildcat, "", ColourCodes::kWildcat, "",
     "the run writes @CLS@@0F@ as the first line of each installed text screen."},
    {"renegade", "Renegade", nullptr, 3, "ASC", "ANS", "RIP",
     ColourCodes::kRenegade, "renegade", ColourCodes::kRenegade, "",
     "Renegade shows NAME.ANS to ANSI callers and NAME.ASC to the others; the run writes @7|15|16 "
     "as the first line of each installed ASCII screen."},
    {"spitfire", "Spitfire", nullptr, 4, "BBS", "ANS", "RIP",
     ColourCodes::kNone, "spitfire", ColourCodes::kNone, "",
     "the run writes @CLS@ as the first line of each installed text screen; the kit's ASCII "
     "screens carry no colour codes."},
    {"pcboard", "PCBoard", nullptr, 5, "BBS", "ANS", "RIP",
     ColourCodes::kPcboard, "pcboard", ColourCodes::kPcboard, "",
     "the run writes @cls@@X0F as the first line of each installed ASCII screen."},
    {"rybbs", "RYBBS", nullptr, 6, "BBS", "ANS", "RIP",
     ColourCodes::kNone, "rybbs", ColourCodes::kNone, "",
     "the run writes @CLS@ as the first line of each installed text screen; the kit's ASCII "
     "screens carry no colour codes."},
    {"synchronet", "Synchronet", "sbbs", 2, "ASC", "ANS", "RIP",
     ColourCodes::kSynchronet, "synchronet", ColourCodes::kSynchronet, "",
     "the display directory is Synchronet's text/menu, where logon.asc, logon.ans and logon.rip "
     "are the logon screen. The run writes @CLS@@0F@ first in each ASCII screen: keep SCFG's "
     "Extra Attribute Codes for Wildcat on, or callers see @0F@."},
    {"mystic", "Mystic", nullptr, 1, "ASC", "ANS", "RIP",
     ColourCodes::kMystic, "mystic", ColourCodes::kMystic, "|CL",
     "the display directory is the theme's text folder (themes/default/text); ANSI callers get "
     "the .ans, the others the .asc, whose |CL clears the screen and whose pipe codes colour it."},
    {"enigma", "ENiGMA\xC2\xBD", "enigma-bbs", 1, "ASC", "ANS", "RIP",
     ColourCodes::kMystic, "enigma", ColourCodes::kNone, "",
     "the display directory is art/general (or a theme's folder); a menu shows the screen by its "
     "name (art: LOGON), and the ANSI screens clear with ESC[2J in their first line."},
    {"wwiv", "WWIV", nullptr, 1, "MSG", "ANS", "RIP",
     ColourCodes::kWwiv, "wwiv", ColourCodes::kRenegade, "\x0C",
     "the display directory is WWIV's gfiles, where logon.msg (logon.ans for ANSI callers) is "
     "shown after every logon; the kit's .msg screens clear with Ctrl-L and colour with two-digit "
     "pipe codes."},
    {"talisman", "Talisman", nullptr, 1, "ASC", "ANS", "RIP",
     ColourCodes::kMystic, "talisman", ColourCodes::kRenegade, "",
     "the display directory is Talisman's gfiles: ANSI callers get the .ans, the others the .asc; "
     "the ANSI screens clear with ESC[2J in their first line."},
}};
// clang-format on

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Letter case ignored for the ASCII letters only: the names hold UTF-8.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

std::span<const Board> Boards() { return kBoards; }

const Board* FindBoard(std::string_view name) {
    for (const Board& b : kBoards)
        if (SameName(name, b.name) || SameName(name, b.title) || (b.alias != nullptr && SameName(name, b.alias)))
            return &b;
    return nullptr;
}

const Board& DefaultBoard() { return kBoards[0]; }

std::string BoardNames() {
    std::string names;
    for (const Board& b : kBoards) names += (names.empty() ? "" : ", ") + std::string(b.name);
    return names;
}

std::string PackageName(int bbs_type) {
    static constexpr std::array<const char*, 6> kNames = {"Disabled", "Wildcat! 3.x", "Renegade",
                                                          "Spitfire", "PCBoard",      "RYBBS"};
    return bbs_type >= 1 && bbs_type <= 6 ? kNames[static_cast<std::size_t>(bbs_type - 1)] : "unknown";
}

ColourCodes ReadCodes(int bbs_type, std::string_view ascii_type) {
    for (const Board& b : kBoards)
        if (b.bbs_type == bbs_type && SameName(ascii_type, b.ascii)) return b.reads;
    switch (bbs_type) {
        case 2:
            return ColourCodes::kWildcat;
        case 3:
            return ColourCodes::kRenegade;
        case 5:
            return ColourCodes::kPcboard;
        default:
            return ColourCodes::kNone;
    }
}

}  // namespace orb
