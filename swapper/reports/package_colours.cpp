#include "swapper/reports/package_colours.h"

#include <array>

#include "common/utilities.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/load.h"

namespace orb::swapper {
namespace {

// PC colour number -> ANSI colour number (the PC puts blue at 1, ANSI red).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Codes { kNone, kWildcat, kRenegade, kPcboard };

Codes CodesOf(int bbs_type) {
    switch (bbs_type) {
        case 2:
            return Codes::kWildcat;
        case 3:
            return Codes::kRenegade;
        case 5:
            return Codes::kPcboard;
        default:
            return Codes::kNone;
    }
}

}  // namespace

std::string AnsiForColours(int background, int foreground) {
    std::string sgr = "\x1b[0";
    if (foreground >= 8) sgr += ";1";
    if (background >= 8) sgr += ";5";
    sgr += ";3" + std::to_string(kPcToAnsi[static_cast<std::size_t>(foreground & 7)]);
    sgr += ";4" + std::to_string(kPcToAnsi[static_cast<std::size_t>(background & 7)]) + "m";
    return sgr;
}

std::string PackageCodesToAnsi(std::span<const std::uint8_t> screen, int bbs_type) {
    std::string text;
    for (std::uint8_t b : screen) {
        if (b == kEndOfFileMark) break;
        text += static_cast<char>(b);
    }
    const std::string cls = CodesForPackage(bbs_type).cls;
    const Codes codes = CodesOf(bbs_type);
    // Renegade's codes change the foreground or the background alone: the other one is kept.
    int background = 0, foreground = 7;

    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = std::string_view(text).substr(i);
        if (!cls.empty() && rest.size() >= cls.size() && EqualsIgnoreCase(rest.substr(0, cls.size()), cls)) {
            i += cls.size();
            continue;
        }
        if (codes == Codes::kWildcat && rest.size() >= 4 && rest[0] == '@' && rest[3] == '@' &&
            HexDigit(rest[1]) >= 0 && HexDigit(rest[2]) >= 0) {
            background = HexDigit(rest[1]);
            foreground = HexDigit(rest[2]);
            out += AnsiForColours(background, foreground);
            i += 4;
            continue;
        }
        if (codes == Codes::kPcboard && rest.size() >= 4 && rest[0] == '@' && (rest[1] == 'X' || rest[1] == 'x') &&
            HexDigit(rest[2]) >= 0 && HexDigit(rest[3]) >= 0) {
            background = HexDigit(rest[2]);
            foreground = HexDigit(rest[3]);
            out += AnsiForColours(background, foreground);
            i += 4;
            continue;
        }
        if (codes == Codes::kRenegade && rest.size() >= 3 && rest[0] == '|' && IsDigit(rest[1]) && IsDigit(rest[2])) {
            const int n = (rest[1] - '0') * 10 + (rest[2] - '0');
            if (n < 32) {
                if (n < 16) {
                    foreground = n;
                } else if (n < 24) {
                    background = n - 16;
                } else {
                    background = n - 24 + 8;  // 24-31: the background with the blink bit
                }
                out += AnsiForColours(background, foreground);
                i += 3;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace orb::swapper
