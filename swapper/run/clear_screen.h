// The clear-screen line: the first line of a newly installed ASCII or ANSI screen becomes the BBS
// package's clear-screen code with a colour setting, so the screen starts on a clean, known screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "swapper/run/load.h"
#include "swapper/run/output.h"

namespace orb::swapper {

inline constexpr std::uint8_t kEndOfFileMark = 0x1A;  // Ctrl-Z, often followed by a SAUCE record

// The screen's text with its first line replaced by `header`, or, when the text before the first
// Ctrl-Z has no line end at all, with `header` as a line in front of it. A line ends at CR LF, a
// lone LF or a lone CR, and every line goes back followed by CR LF (a final line end starts no
// extra line); a screen may have any number of lines. From the first Ctrl-Z on, the bytes are
// carried over unchanged.
std::vector<std::uint8_t> WithHeaderLine(std::span<const std::uint8_t> screen, std::string_view header);

// The header line for a screen of the ASCII or the ANSI type.
std::string AsciiHeader(const ScreenCodes& codes);
std::string AnsiHeader(const ScreenCodes& codes);

// The header line for the screen `title`: the ASCII or the ANSI header when the title is of the
// ASCII or the ANSI type of the settings (compared in upper case), nothing for any other type.
std::optional<std::string> ClearScreenHeader(std::string_view title, const SwapSettings& settings);

// The two progress lines of the clear-screen step.
void PrintClearScreenLines(std::string_view title, Output& out);

}  // namespace orb::swapper
