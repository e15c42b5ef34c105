/*
 * Puts curses into non-blocking, key-at-a-time input and turns what it reads into TerminalEvents.
 * SetUpKeyboard must run before ReadTerminalInput, whose loop ends only when curses has nothing
 * left to give. That batch goes to TranslateInput together with a callback for fetching more.
 */
#include "ui/terminal_input.h"

#include <curses.h>

#include <deque>
#include <optional>

#include "ui/terminal_restore.h"

namespace orb::ui {
namespace {

constexpr int kEscapeDelayMs = 25;

std::optional<TerminalRead> Take(int got, wint_t value) {
    using Kind = TerminalRead::Kind;
    if (got == ERR) return std::nullopt;
    // A character and a key code can share a number: 258 is KEY_DOWN with KEY_CODE_YES and the
    // letter U+0102 without it.
    if (got != KEY_CODE_YES) return TerminalRead{Kind::kCharacter, static_cast<std::uint32_t>(value)};
    if (value == KEY_MOUSE) {
        MEVENT event{};
        // A mouse event curses cannot give stays a key code, which means nothing.
        if (getmouse(&event) == OK) return TerminalRead{Kind::kMouse, 0, event.y + 1, event.x + 1, event.bstate};
    }
    return TerminalRead{Kind::kKeyCode, static_cast<std::uint32_t>(value)};
}

}  // namespace

void SetUpKeyboard() {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
}

bool SetUpPointer() {
    const mmask_t got = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);  // presses and releases as they come, no clicks made up from them
    return got != 0;
}

void FollowPointerMotion() {
    WriteToTerminal("\033[?1003h");
}

std::vector<TerminalEvent> ReadTerminalInput() {
    std::deque<TerminalRead> pending;
    wint_t value = 0;
    for (;;) {
        const int got = get_wch(&value);
        const std::optional<TerminalRead> in = Take(got, value);
        if (!in) break;
        pending.push_back(*in);
    }
    const ReadMore more = [&value]() {
        // Waits up to 25 ms for one more read. Non-blocking mode must be put back afterwards, or
        // the loop above would wait at its end on the next call.
        wtimeout(stdscr, kEscapeDelayMs);
        const int got = get_wch(&value);
        nodelay(stdscr, TRUE);
        return Take(got, value);
    };
    return TranslateInput(std::move(pending), more);
}

}  // namespace orb::ui
