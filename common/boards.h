// The BBS packages orbent knows by name (orbent --init --board NAME): the five of BBSTYPE.DAT and
// the boards that live today. Each one maps onto a BBSTYPE.DAT value and the three screen types of
// ORBENT.INI, and names the form of the starter kit made for it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orb {

// How a board's text screens set their colours, and for some how they clear the screen.
enum class ColourCodes {
    kNone,        // none: the text is sent as it is
    kWildcat,     // @BF@, background and foreground in hex
    kPcboard,     // @XBF
    kRenegade,    // pipe codes: |00-|15 foreground, |16-|23 background, |24-|31 background with blink
    kMystic,      // Renegade's pipe codes, and |CL clears the screen
    kSynchronet,  // Ctrl-A codes (Ctrl-A h, Ctrl-A y ...), Ctrl-A l clears; Wildcat's @BF@ beside them
    kWwiv,        // heart codes (Ctrl-C and a digit: the caller's ten colours), pipe codes, Ctrl-L clears
};

struct Board {
    const char* name;   // as --board takes it, in lower case
    const char* title;  // as the board spells itself (UTF-8)
    const char* alias;  // another spelling --board takes (ASCII), or nullptr
    int bbs_type;       // BBSTYPE.DAT: whose clear-screen line the run writes (1: none)
    const char* ascii;  // ORBENT.INI's ASCII, ANSI and graphic types
    const char* ansi;
    const char* graphic;
    ColourCodes reads;           // the codes the board reads in its text screens
    const char* kit;             // the starter kit's folder in share/orbent; "" for the Wildcat kit
    ColourCodes kit_codes;       // the codes the kit's ASCII screens are written in
    const char* kit_first_line;  // the first line of the kit's ASCII screens (code page 437)
    const char* check;           // what the sysop checks on the board after --init
};

// Every board, the five packages of BBSTYPE.DAT first.
std::span<const Board> Boards();

// The board `name` names (letter case ignored; the alias too), or nothing.
const Board* FindBoard(std::string_view name);

// The Wildcat! 3.x board: the package of a working directory made without --board.
const Board& DefaultBoard();

// The names --board takes, for a usage line: "wildcat, renegade, ...".
std::string BoardNames();

// A BBSTYPE.DAT value as the configuration program lists it ("Wildcat! 3.x"); "unknown" else.
std::string PackageName(int bbs_type);

// The codes the text screens of a board with package `bbs_type` and ASCII type `ascii_type` are
// read in: a board of today is known by the two together (Synchronet by package 2 and ASC,
// Mystic by package 1 and ASC, WWIV by package 1 and MSG); any other board reads its package's.
ColourCodes ReadCodes(int bbs_type, std::string_view ascii_type);

}  // namespace orb
