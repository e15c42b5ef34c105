// The clear-screen line: the first line of a newly installed ASCII or ANSI screen becomes the BBS
// package's clear-screen code with a colour setting, so the screen starts on a clean, known screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "swapper/load.h"
#include "swapper/output.h"

namespace orb::swapper {

inline constexpr std::size_t kMaxScreenLines = 50;
inline constexpr std::uint8_t kEndOfFileMark = 0x1A;  // Ctrl-Z, often followed by a SAUCE record

// The screen's text with its first line replaced by `header`. A line ends at CR LF, a lone LF or a
// lone CR, and every line goes back followed by CR LF (a final line end starts no extra line).
// From the first Ctrl-Z on, the bytes are carried over unchanged. More than 50 lines before the
// Ctrl-Z is failure 9.
std::vector<std::uint8_t> WithHeaderLine(std::span<const std::uint8_t> screen, std::string_view header);

// The header line for a screen of the ASCII or the ANSI type.
std::string AsciiHeader(const ScreenCodes& codes);
std::string AnsiHeader(const ScreenCodes& codes);

// Rewrites `file`, just installed from the screen `title`, when the title is of the ASCII or the
// ANSI type of the settings; prints the two progress lines first. The file missing or empty is
// failure 250; it is rewritten atomically and left as it was on any failure.
void AddClearScreen(std::string_view title, const std::filesystem::path& file, const SwapSettings& settings,
                    Output& out);

}  // namespace orb::swapper
