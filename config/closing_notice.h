// The reminder left on the screen when the configuration program ends through EXIT.
#pragma once

#include <array>
#include <span>
#include <string>

#include "config/program_state.h"

namespace orb::config {

inline constexpr int kNoticeWidth = 69;
inline constexpr int kNoticeAttr = 12 + 3 * 16;

// The nine lines, each exactly 69 characters.
const std::array<std::string, 9>& ClosingNoticeLines();

// Clears the page in 7 on 0 and writes the nine lines from row 1 in 12 on 3, then sets 7 on 0 again.
void ShowClosingNotice(ProgramState& state);

// The notice as it is printed to the shell's terminal once the full-screen display has ended: with
// `colour` each line in light red on cyan (ANSI SGR) and the colours reset before the line end.
std::string NoticeForTerminal(std::span<const std::string> lines, bool colour);

}  // namespace orb::config
