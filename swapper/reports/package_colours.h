// A screen as an ANSI terminal would show it once the board has worked through its own codes: the
// clear-screen codes gone, and the colour codes turned into ANSI colour sequences. The package's
// codes (Wildcat @hh@, PCBoard @Xhh, Renegade |nn) and those of the boards of today (Synchronet's
// Ctrl-A codes, Mystic's and Talisman's pipe codes, WWIV's heart codes). Pictures of screens are
// drawn from this, and the check reads first lines with it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/boards.h"

namespace orb::swapper {

struct SwapSettings;

// The codes a board's screens are written in: the clear-screen code of its package, and the
// colour codes it reads.
struct BoardCodes {
    int bbs_type = 2;
    ColourCodes colours = ColourCodes::kWildcat;

    // The package's own codes.
    BoardCodes(int bbs_type);  // NOLINT(google-explicit-constructor): a package number says it all
    // A board of today's too, known by its package and ASCII type (ReadCodes).
    BoardCodes(const SwapSettings& settings);  // NOLINT(google-explicit-constructor)
};

// The ANSI sequence for a text attribute: background 0-15, foreground 0-15 in the PC's colour
// numbering. A background of 8 or more is the blink bit (shown bright with iCE colours).
std::string AnsiForColours(int background, int foreground);

// The text before the first Ctrl-Z (the SAUCE record and anything else after it stay out), with
// every clear-screen code removed (the package's with letter case ignored) and the colour codes
// translated. Boards without colour codes (Disabled, Spitfire, RYBBS) keep the text as it is.
std::string PackageCodesToAnsi(std::span<const std::uint8_t> screen, const BoardCodes& codes);

// The first line of a text screen (up to CR, LF or Ctrl-Z) when a caller would see anything of
// it once the board's codes are worked through, for a message: made printable, its first 40
// characters and "..." when longer. Nothing when the line shows no text (the clear-screen line
// that the run writes in its place then hides nothing).
std::optional<std::string> ShownFirstLine(std::span<const std::uint8_t> screen, const BoardCodes& codes);

}  // namespace orb::swapper
