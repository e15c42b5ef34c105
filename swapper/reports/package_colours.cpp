#include "swapper/reports/package_colours.h"

#include <array>

#include "common/utilities.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/file_names.h"
#include "swapper/run/load.h"

namespace orb::swapper {
namespace {

// PC colour number -> ANSI colour number (the PC puts blue at 1, ANSI red); the same table takes
// ANSI's numbers back to the PC's.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// WWIV's heart codes name the caller's ten colours; a new caller has these (attributes).
constexpr std::array<int, 10> kHeartColours = {7, 11, 14, 5, 31, 2, 12, 9, 6, 3};

constexpr char kCtrlA = '\x01';
constexpr char kHeart = '\x03';
constexpr char kFormFeed = '\x0C';

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ReadsPipeCodes(ColourCodes codes) {
    return codes == ColourCodes::kRenegade || codes == ColourCodes::kMystic || codes == ColourCodes::kWwiv;
}

// The text worked through code by code, keeping the current colours: the codes that change the
// foreground or the background alone keep the other one.
class Translation {
  public:
    Translation(std::string_view text, const BoardCodes& codes)
        : text_(text), codes_(codes.colours), cls_(CodesForPackage(codes.bbs_type).cls) {
        out_.reserve(text.size());
    }

    std::string Run() {
        while (i_ < text_.size() && !stopped_) {
            if (!Code()) out_ += text_[i_++];
        }
        return std::move(out_);
    }

  private:
    // Takes the code at the current place when there is one.
    bool Code() {
        const std::string_view rest = text_.substr(i_);
        if (!cls_.empty() && rest.size() >= cls_.size() &&
            EqualsIgnoreCase(rest.substr(0, cls_.size()), cls_))
            return Skip(cls_.size());
        switch (codes_) {
            case ColourCodes::kSynchronet:
                if (rest[0] == kCtrlA && rest.size() >= 2) return CtrlA(static_cast<unsigned char>(rest[1]));
                [[fallthrough]];  // Synchronet reads Wildcat's codes too
            case ColourCodes::kWildcat:
                if (rest.size() >= 4 && rest[0] == '@' && rest[3] == '@' && HexDigit(rest[1]) >= 0 &&
                    HexDigit(rest[2]) >= 0)
                    return Set(HexDigit(rest[1]), HexDigit(rest[2]), 4);
                return false;
            case ColourCodes::kPcboard:
                if (rest.size() >= 4 && rest[0] == '@' && (rest[1] == 'X' || rest[1] == 'x') &&
                    HexDigit(rest[2]) >= 0 && HexDigit(rest[3]) >= 0)
                    return Set(HexDigit(rest[2]), HexDigit(rest[3]), 4);
                return false;
            case ColourCodes::kMystic:
                if (rest.starts_with("|CL")) return Skip(3);
                break;
            case ColourCodes::kWwiv:
                if (rest[0] == kFormFeed) return Skip(1);
                if (rest.size() >= 2 && rest[0] == kHeart && IsDigit(rest[1])) return Heart(rest[1], 2);
                if (rest.size() >= 3 && rest.starts_with("|#") && IsDigit(rest[2])) return Heart(rest[2], 3);
                break;
            case ColourCodes::kRenegade:
            case ColourCodes::kNone:
                break;
        }
        if (ReadsPipeCodes(codes_) && rest.size() >= 3 && rest[0] == '|' && IsDigit(rest[1]) &&
            IsDigit(rest[2])) {
            const int n = (rest[1] - '0') * 10 + (rest[2] - '0');
            if (n < 16) return Set(background_, n, 3);
            if (n < 24) return Set(n - 16, foreground_, 3);
            if (n < 32) return Set(n - 24 + 8, foreground_, 3);  // the background with the blink bit
        }
        return false;
    }

    bool Skip(std::size_t n) {
        i_ += n;
        return true;
    }

    bool Set(int background, int foreground, std::size_t length) {
        background_ = background;
        foreground_ = foreground;
        out_ += AnsiForColours(background, foreground);
        return Skip(length);
    }

    bool Heart(char digit, std::size_t length) {
        const int attribute = kHeartColours[static_cast<std::size_t>(digit - '0')];
        return Set(attribute >> 4, attribute & 15, length);
    }

    // Synchronet's Ctrl-A codes: a letter of a colour sets the foreground, a digit the background
    // (in ANSI's order), H and I the bright and blink bits, N back to grey on black; L clears the
    // screen and Z ends the text; the others (pauses, delays, the date) show nothing here.
    bool CtrlA(unsigned char c) {
        static constexpr std::string_view kLetters = "kbgcrmyw";  // in the PC's colour order
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (const std::size_t colour = kLetters.find(lower); colour != std::string_view::npos)
            return Set(background_, (foreground_ & 8) | static_cast<int>(colour), 2);
        if (c >= '0' && c <= '7') return Set((background_ & 8) | kPcToAnsi[c - '0'], foreground_, 2);
        switch (lower) {
            case 'h':
                return Set(background_, foreground_ | 8, 2);
            case 'i':
                return Set(background_ | 8, foreground_, 2);
            case 'n':
            case '-':
            case '_':
                return Set(0, 7, 2);
            case 'z':
                stopped_ = true;
                return Skip(2);
            case 'a':
                out_ += kCtrlA;
                return Skip(2);
            case '[':
                out_ += '\r';
                return Skip(2);
            case ']':
                out_ += '\n';
                return Skip(2);
            default:
                break;
        }
        if (c >= 0x80) out_ += "\x1b[" + std::to_string(c - 0x7F) + "C";  // the cursor moved right
        return Skip(2);
    }

    std::string_view text_;
    ColourCodes codes_;
    std::string cls_;
    std::size_t i_ = 0;
    bool stopped_ = false;
    int background_ = 0, foreground_ = 7;
    std::string out_;
};

}  // namespace

BoardCodes::BoardCodes(int bbs_type) : bbs_type(bbs_type), colours(ReadCodes(bbs_type, "")) {}

BoardCodes::BoardCodes(const SwapSettings& settings)
    : bbs_type(settings.bbs_type),
      colours(ReadCodes(settings.bbs_type, Trim(settings.record.ascii_screen))) {}

std::string AnsiForColours(int background, int foreground) {
    std::string sgr = "\x1b[0";
    if (foreground >= 8) sgr += ";1";
    if (background >= 8) sgr += ";5";
    sgr += ";3" + std::to_string(kPcToAnsi[static_cast<std::size_t>(foreground & 7)]);
    sgr += ";4" + std::to_string(kPcToAnsi[static_cast<std::size_t>(background & 7)]) + "m";
    return sgr;
}

std::string PackageCodesToAnsi(std::span<const std::uint8_t> screen, const BoardCodes& codes) {
    std::string text;
    for (std::uint8_t b : screen) {
        if (b == kEndOfFileMark) break;
        text += static_cast<char>(b);
    }
    return Translation(text, codes).Run();
}

std::optional<std::string> ShownFirstLine(std::span<const std::uint8_t> screen, const BoardCodes& codes) {
    std::size_t end = 0;
    while (end < screen.size() && screen[end] != '\r' && screen[end] != '\n' && screen[end] != kEndOfFileMark)
        ++end;
    const std::span<const std::uint8_t> first = screen.first(end);
    const std::string shown = PackageCodesToAnsi(first, codes);
    bool visible = false;
    for (std::size_t i = 0; i < shown.size() && !visible; ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c == 0x1B && i + 1 < shown.size() && shown[i + 1] == '[') {  // an ANSI sequence shows nothing
            i += 2;
            while (i < shown.size() && !(shown[i] >= 0x40 && shown[i] <= 0x7E)) ++i;
            continue;
        }
        visible = c > ' ' && c != 127;
    }
    if (!visible) return std::nullopt;
    const std::string line(first.begin(), first.end());
    return Printable(line.size() > 40 ? line.substr(0, 40) + "..." : line);
}

}  // namespace orb::swapper
