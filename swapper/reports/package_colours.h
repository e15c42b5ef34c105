// A screen as an ANSI terminal would show it once the BBS package has worked through its own
// codes: the clear-screen code gone, and the package's colour codes (Wildcat @hh@, PCBoard @Xhh,
// Renegade |nn) turned into ANSI colour sequences. Pictures of screens are drawn from this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orb::swapper {

// The ANSI sequence for a text attribute: background 0-15, foreground 0-15 in the PC's colour
// numbering. A background of 8 or more is the blink bit (shown bright with iCE colours).
std::string AnsiForColours(int background, int foreground);

// The text before the first Ctrl-Z (the SAUCE record and anything else after it stay out), with
// every clear-screen code of package `bbs_type` removed (letter case ignored) and its colour codes
// translated. Packages without colour codes (Disabled, Spitfire, RYBBS) keep the text as it is.
std::string PackageCodesToAnsi(std::span<const std::uint8_t> screen, int bbs_type);

}  // namespace orb::swapper
