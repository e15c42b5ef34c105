#include "swapper/run/clear_screen.h"

#include <algorithm>

#include "common/utilities.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {
std::vector<std::uint8_t> WithHeaderLine(std::span<const std::uint8_t> screen, std::string_view header) {
    constexpr std::uint8_t kCr = '\r', kLf = '\n';
    const std::size_t text_end =
        static_cast<std::size_t>(std::find(screen.begin(), screen.end(), kEndOfFileMark) - screen.begin());
    const auto text = screen.first(text_end);

    std::vector<std::uint8_t> out;
    out.reserve(header.size() + 2 + screen.size() + screen.size() / 16);
    out.insert(out.end(), header.begin(), header.end());
    out.push_back(kCr);
    out.push_back(kLf);

    // Without any line end the text is one long line (ANSI art wrapped at 80 columns): the header
    // goes in front of it. Otherwise the header takes the first line's place.
    const bool has_line_end = std::any_of(text.begin(), text.end(), [](std::uint8_t c) { return c == kCr || c == kLf; });
    std::size_t pos = 0;
    bool first = has_line_end;
    while (pos < text_end) {
        std::size_t end = pos;
        while (end < text_end && text[end] != kCr && text[end] != kLf) ++end;
        if (!first) {
            out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(pos),
                       text.begin() + static_cast<std::ptrdiff_t>(end));
            out.push_back(kCr);
            out.push_back(kLf);
        }
        first = false;
        if (end == text_end) break;
        pos = (text[end] == kCr && end + 1 < text_end && text[end + 1] == kLf) ? end + 2 : end + 1;
    }
    out.insert(out.end(), screen.begin() + static_cast<std::ptrdiff_t>(text_end), screen.end());
    return out;
}

std::string AsciiHeader(const ScreenCodes& codes) {
    return Trim(codes.cls) + Trim(codes.colour);
}

std::string AnsiHeader(const ScreenCodes& codes) {
    return Trim(codes.cls) + "\x1b[0;1m";
}

std::optional<std::string> ClearScreenHeader(std::string_view title, const SwapSettings& settings) {
    const std::string type = ScreenFileType(title);
    if (type == ToUpper(settings.record.ascii_screen)) return AsciiHeader(settings.codes);
    if (type == ToUpper(settings.record.ansi_screen)) return AnsiHeader(settings.codes);
    return std::nullopt;
}

void PrintClearScreenLines(std::string_view title, Output& out) {
    out.Line("One moment please...");
    out.Line("Adding 'CLS' to " + Printable(title) + "...");
}

}  // namespace orb::swapper
