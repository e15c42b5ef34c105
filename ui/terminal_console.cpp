/*
 * Runs a console on a curses terminal: the constructor takes the terminal over, Shutdown gives it
 * back, and in between input becomes queued keys and mouse driver state. Poll sorts the incoming
 * events, ReadKey polls and hands out one key, and Wait draws the page before it sleeps, so a loop
 * of ReadKey and Wait keeps both input and screen current. A null screen in State marks the time
 * after Shutdown, when the methods that would use curses return at once.
 */
#include "ui/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <stdexcept>

#include "common/failure.h"
#include "ui/terminal_capabilities.h"
#include "ui/terminal_colours.h"
#include "ui/terminal_input.h"
#include "ui/terminal_restore.h"
#include "ui/terminal_screen.h"

namespace orb::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Never ring more than once in this time: a chirp is two tones, the terminal has one bell.
constexpr auto kBellGap = std::chrono::milliseconds(150);

// Set only once newterm has succeeded, so a refused terminal does not block another try.
bool g_console_exists = false;

Failure TerminalFailure(const std::string& what) {
    const char* term = std::getenv("TERM");
    return Failure(failure::kDeviceUnavailable, "terminal",
                   std::string("the terminal type \"") + (term ? term : "") + "\" " + what);
}

}  // namespace

struct TerminalConsole::State {
    SCREEN* screen = nullptr;
    Palette palette = Palette::kNone;
    std::optional<TerminalScreen> view;
    // The terminal tells where the pointer is only once it moves or clicks; until then no
    // pointer is drawn, rather than one standing in the middle of the text.
    bool pointer_seen = false;
    std::deque<std::string> keys;
    Clock::time_point start = Clock::now();
    Clock::time_point last_bell{};
    // last_bell starts at the clock's zero, which may lie less than kBellGap back; without this
    // flag the first bell could be lost.
    bool bell_rung = false;
};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {
    if (g_console_exists) throw std::logic_error("only one terminal console at a time");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw Failure(failure::kDeviceUnavailable, "terminal",
                      "standard input and output must be a terminal");
    }
    // Set before newterm, because ncursesw takes the character encoding from the locale.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

    KeepTerminalSettings();
    // A terminal that cannot place the cursor (TERM=dumb) would get one garbled line: it is
    // refused before anything is sent to it.
    if (TerminalCursorAddressing(STDOUT_FILENO) == CursorAddressing::kNo) {
        throw TerminalFailure("cannot place the cursor; a full-screen terminal is needed");
    }

    State& s = *state_;
    // newterm answers null for a terminal it cannot use, where initscr would end the program. A
    // type unknown to terminfo passes the test above and is refused here.
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) throw TerminalFailure("is unknown");
    set_term(s.screen);
    g_console_exists = true;

    SetUpKeyboard();
    // Needs curses running, and comes before the view, which is built on the palette.
    s.palette = SetUpColours();
    const bool pointer = SetUpPointer();
    mouse().SetInstalled(pointer);
    s.view.emplace(s.palette);

    // Gathered now, while curses can answer for the terminal, and before the restore is armed.
    // Leaving the full-screen page, rmcup, is added last, after the bytes that undo modes and
    // colours.
    AddRestoreBytes(kPointerReportsOff);
    for (const char* name : {"sgr0", "cnorm", "rmkx"}) AddRestoreBytes(TerminalString(name));
    AddRestoreBytes(s.view->style_reset());
    AddRestoreBytes(TerminalString("rmcup"));
    ArmTerminalRestore();

    s.view->Clear();
    if (pointer) FollowPointerMotion();
}

TerminalConsole::~TerminalConsole() {
    Shutdown();
}

void TerminalConsole::Shutdown() {
    State& s = *state_;
    // Makes a second call harmless, such as the destructor's after an explicit Shutdown. The
    // restore is disarmed only after endwin, so it still stands while the terminal is being given
    // back.
    if (s.screen == nullptr) return;
    WriteToTerminal(kPointerReportsOff);
    WriteToTerminal(s.view->style_reset());
    mousemask(0, nullptr);
    endwin();
    delscreen(s.screen);
    s.screen = nullptr;
    DisarmTerminalRestore();
    g_console_exists = false;
}

bool TerminalConsole::ColourDisplay() const {
    return state_->palette != Palette::kNone;
}

// Seconds since local midnight: 01:02:03.5 gives 3723.5. The value starts again from 0 at
// midnight.
double TerminalConsole::Timer() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// A terminal bell has neither pitch nor length, so both arguments are ignored.
void TerminalConsole::Tone(int /*hz*/, double /*ticks*/) {
    Bell();
}

void TerminalConsole::Bell() {
    State& s = *state_;
    if (s.screen == nullptr) return;
    const auto now = Clock::now();
    // A dropped bell does not move last_bell: of calls at 0, 100 and 160 ms the first and third
    // ring.
    if (s.bell_rung && now - s.last_bell < kBellGap) return;
    s.bell_rung = true;
    s.last_bell = now;
    beep();
}

void TerminalConsole::Poll() {
    State& s = *state_;
    if (s.screen == nullptr) return;
    // While the window is too small for the page, keys and the pointer mean nothing.
    for (TerminalEvent& event : ReadTerminalInput()) {
        switch (event.kind) {
            case TerminalEvent::Kind::kResize:
                s.view->Resized();
                break;
            case TerminalEvent::Kind::kKey:
                if (!s.view->too_small()) s.keys.push_back(std::move(event.key));
                break;
            case TerminalEvent::Kind::kPointer:
                if (!s.view->too_small()) {
                    s.pointer_seen = true;
                    ApplyMouseReport(mouse(), event.pointer);
                }
                break;
        }
    }
}

std::string TerminalConsole::ReadKey() {
    Poll();
    State& s = *state_;
    if (s.keys.empty()) return {};
    std::string key = std::move(s.keys.front());
    s.keys.pop_front();
    return key;
}

void TerminalConsole::Wait() {
    Present();
    State& s = *state_;
    if (s.screen == nullptr) return;
    // Until input arrives or the next timer tick, counted from the console's start.
    const double elapsed = std::chrono::duration<double>(Clock::now() - s.start).count();
    // Adding 1 to the floor gives a tick still to come even when elapsed falls exactly on one.
    const double next_tick = (std::floor(elapsed * kTicksPerSecond) + 1) / kTicksPerSecond;
    // Rounded up so the sleep does not end just short of the tick: 12.3 ms becomes 13. The lower
    // bound of 1 keeps the caller's loop from spinning.
    const int timeout_ms = std::clamp(static_cast<int>(std::ceil((next_tick - elapsed) * 1000)), 1, 60);
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    ::poll(&fd, 1, timeout_ms);
}

void TerminalConsole::Present() {
    State& s = *state_;
    if (s.screen == nullptr) return;
    using Shape = TerminalScreen::CursorShape;
    const MouseDriver& driver = mouse();
    const bool pointer = driver.installed() && driver.cursor_visible() && s.pointer_seen;
    const Shape shape = !cursor_visible() ? Shape::kHidden : cursor_start() <= 4 ? Shape::kBlock : Shape::kUnderline;
    s.view->Draw(page(), driver, pointer, {shape, cursor_row(), cursor_col()});
}

}  // namespace orb::ui
