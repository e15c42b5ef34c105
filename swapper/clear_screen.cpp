#include "swapper/clear_screen.h"

#include <algorithm>

#include "common/failure.h"
#include "common/utilities.h"
#include "swapper/file_names.h"

namespace orb::swapper {
std::vector<std::uint8_t> WithHeaderLine(std::span<const std::uint8_t> screen, std::string_view header) {
    constexpr std::uint8_t kCr = '\r', kLf = '\n';
    const std::size_t text_end =
        static_cast<std::size_t>(std::find(screen.begin(), screen.end(), kEndOfFileMark) - screen.begin());

    // Lines as (start, length) before the end-of-file mark.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t pos = 0;
    while (pos < text_end) {
        std::size_t end = pos;
        while (end < text_end && screen[end] != kCr && screen[end] != kLf) ++end;
        if (lines.size() == kMaxScreenLines) throw Failure(failure::kSubscriptOutOfRange);
        lines.emplace_back(pos, end - pos);
        if (end == text_end) break;
        pos = (screen[end] == kCr && end + 1 < text_end && screen[end + 1] == kLf) ? end + 2 : end + 1;
    }

    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.push_back(kCr);
    out.push_back(kLf);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto first = screen.begin() + static_cast<std::ptrdiff_t>(lines[i].first);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(lines[i].second));
        out.push_back(kCr);
        out.push_back(kLf);
    }
    out.insert(out.end(), screen.begin() + static_cast<std::ptrdiff_t>(text_end), screen.end());
    return out;
}

std::string AsciiHeader(const ScreenCodes& codes) {
    return Trim(codes.cls) + Trim(codes.colour);
}

std::string AnsiHeader(const ScreenCodes& codes) {
    // ESC[0;1m resets all attributes and then turns bold on.
    return Trim(codes.cls) + "\x1b[0;1m";
}

// The ASCII type is tested first, so it wins if both settings name the same type.
std::optional<std::string> ClearScreenHeader(std::string_view title, const SwapSettings& settings) {
    const std::string type = ScreenFileType(title);
    if (type == ToUpper(settings.record.ascii_screen)) return AsciiHeader(settings.codes);
    if (type == ToUpper(settings.record.ansi_screen)) return AnsiHeader(settings.codes);
    return std::nullopt;
}

void PrintClearScreenLines(std::string_view title, Output& out) {
    out.Line("One moment please...");
    out.Line("Adding 'CLS' to " + std::string(title) + "...");
}

}  // namespace orb::swapper
