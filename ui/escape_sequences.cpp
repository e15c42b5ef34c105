/*
 * Turns the characters received behind an ESC into a key, a pointer report or a sequence to skip,
 * and feeds pointer reports into the mouse driver. DecodeEscape picks the form from the first
 * characters and hands SGR reports to DecodeSgrMouse; both mouse forms meet in FromButtonCode, so
 * they share one reading of the button bits. The decoder keeps no state: after an incomplete
 * answer it has to be called again with the longer text from the same start.
 */
#include "ui/escape_sequences.h"

#include <array>
#include <cctype>

#include "ui/console.h"

namespace orb::ui {
namespace {

// Counted from behind the ESC. At this length an unfinished sequence is given up as ignored, so
// that it cannot ask for more characters for ever.
constexpr std::size_t kLongestSequence = 32;

// A CSI sequence ends with a final character in 0x40-0x7E.
bool IsFinal(char32_t c) {
    return c >= 0x40 && c <= 0x7E;
}

MouseReport FromButtonCode(int code, bool release, int col, int row) {
    MouseReport report;
    report.row = row;
    report.col = col;
    const int low = code & 3;
    const bool motion = (code & 32) != 0;
    const bool wheel = (code & 64) != 0;
    // The low two bits name the button: 0 is left, 2 is right, and 1 and 3 give -1. Code 35 is 32
    // + 3, so it becomes a move with no button.
    report.button = wheel ? -1 : low == 0 ? 0 : low == 2 ? 1 : -1;
    if (motion || wheel) {
        report.action = MouseReport::Action::kMove;
    } else {
        report.action = release ? MouseReport::Action::kRelease : MouseReport::Action::kPress;
    }
    return report;
}

EscapeDecoding Mouse(const MouseReport& report, std::size_t consumed) {
    EscapeDecoding d;
    d.kind = EscapeDecoding::Kind::kMouse;
    d.mouse = report;
    d.consumed = consumed;
    return d;
}

EscapeDecoding Simple(EscapeDecoding::Kind kind, std::size_t consumed) {
    EscapeDecoding d;
    d.kind = kind;
    d.consumed = consumed;
    return d;
}

// ESC [ < b ; x ; y (M | m), `after` starting at the '['.
EscapeDecoding DecodeSgrMouse(std::u32string_view after) {
    std::array<int, 3> numbers{};
    std::size_t field = 0;
    for (std::size_t i = 2; i < after.size() && i < kLongestSequence; ++i) {
        const char32_t c = after[i];
        if (c >= '0' && c <= '9') {
            numbers[field] = numbers[field] * 10 + static_cast<int>(c - '0');
            // Checked after each digit, so a value is at most 100000 before the next
            // multiplication and int cannot overflow.
            if (numbers[field] > 100000) return Simple(EscapeDecoding::Kind::kIgnored, i + 1);
        } else if (c == ';') {
            if (++field >= numbers.size()) return Simple(EscapeDecoding::Kind::kIgnored, i + 1);
        } else if ((c == 'M' || c == 'm') && field == 2) {
            // "[<0;10;5M" gives a left press at column 10, row 5, with 9 characters consumed.
            return Mouse(FromButtonCode(numbers[0], c == 'm', numbers[1], numbers[2]), i + 1);
        } else {
            return Simple(EscapeDecoding::Kind::kIgnored, i + 1);
        }
    }
    return Simple(
        after.size() >= kLongestSequence ? EscapeDecoding::Kind::kIgnored : EscapeDecoding::Kind::kIncomplete,
        after.size());
}

}  // namespace

EscapeDecoding DecodeEscape(std::u32string_view after) {
    if (after.empty()) return Simple(EscapeDecoding::Kind::kEscape, 0);
    const char32_t first = after[0];
    if (first == '[') {
        if (after.size() < 2) return Simple(EscapeDecoding::Kind::kIncomplete, after.size());
        if (after[1] == '<') return DecodeSgrMouse(after);
        if (after[1] == 'M') {  // X10: button + 32, column + 32, row + 32
            if (after.size() < 5) return Simple(EscapeDecoding::Kind::kIncomplete, after.size());
            const int code = static_cast<int>(after[2]) - 32;
            const int col = static_cast<int>(after[3]) - 32;
            const int row = static_cast<int>(after[4]) - 32;
            // X10 reports a release as button 3 without saying which button it was; the driver
            // ignores releases of buttons that are not down, so release both.
            MouseReport report = FromButtonCode(code, false, col, row);
            // The mask 96 leaves out motion (32) and the wheel (64): code 35 also has both low
            // bits set but is a move, not a release.
            if ((code & 3) == 3 && (code & 96) == 0) {
                report.action = MouseReport::Action::kRelease;
                report.button = 2;  // both
            }
            return Mouse(report, 5);
        }
        // Starts behind the '[', which itself lies in the final range. The test for 'M' above has
        // to come first: 'M' is a final character too, and the three bytes behind it would be left
        // unconsumed.
        for (std::size_t i = 1; i < after.size() && i < kLongestSequence; ++i) {
            if (IsFinal(after[i])) return Simple(EscapeDecoding::Kind::kIgnored, i + 1);
        }
        return Simple(after.size() >= kLongestSequence ? EscapeDecoding::Kind::kIgnored
                                                       : EscapeDecoding::Kind::kIncomplete,
                      after.size());
    }
    if (first == 'O') {  // SS3 and one character: a key curses did not know
        if (after.size() < 2) return Simple(EscapeDecoding::Kind::kIncomplete, after.size());
        return Simple(EscapeDecoding::Kind::kIgnored, 2);
    }
    // A capital O has been taken as SS3 above, so Alt with O is recognised only in lower case.
    std::string alt = AltKey(first);
    if (!alt.empty()) {
        EscapeDecoding d = Simple(EscapeDecoding::Kind::kKey, 1);
        d.key = std::move(alt);
        return d;
    }
    return Simple(EscapeDecoding::Kind::kEscape, 0);
}

std::string AltKey(char32_t letter) {
    // Scan codes of the letter keys, row by row of the PC keyboard.
    static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int kFirstScan[] = {16, 30, 44};
    if (letter > 127) return {};
    const char lower = static_cast<char>(std::tolower(static_cast<int>(letter)));
    for (int r = 0; r < 3; ++r) {
        const auto at = kRows[r].find(lower);
        // 'd' is at index 2 of the second row: 30 + 2 = 32.
        if (at != std::string_view::npos) return key::Extended(kFirstScan[r] + static_cast<int>(at));
    }
    return {};
}

void ApplyMouseReport(MouseDriver& driver, const MouseReport& report) {
    // Press and Release record the pointer's position at the moment they are called, so the move
    // has to come first.
    driver.MoveToCell(report.row, report.col);
    switch (report.action) {
        case MouseReport::Action::kMove:
            break;
        case MouseReport::Action::kPress:
            if (report.button == 0 || report.button == 1) driver.Press(report.button);
            break;
        case MouseReport::Action::kRelease:
            if (report.button == 0 || report.button == 1) driver.Release(report.button);
            if (report.button == 2) {
                driver.Release(0);
                driver.Release(1);
            }
            break;
    }
}

}  // namespace orb::ui
