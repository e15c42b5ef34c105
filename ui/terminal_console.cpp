#include "ui/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <stdexcept>

#include "common/cp437.h"
#include "common/failure.h"
#include "ui/terminal_capabilities.h"
#include "ui/terminal_colours.h"
#include "ui/terminal_input.h"
#include "ui/terminal_restore.h"

namespace orb::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Never ring more than once in this time: a chirp is two tones, the terminal has one bell.
constexpr auto kBellGap = std::chrono::milliseconds(150);

bool g_console_exists = false;

}  // namespace

struct TerminalConsole::State {
    SCREEN* screen = nullptr;
    Palette palette = Palette::kNone;
    bool too_small = false;
    // The terminal tells where the pointer is only once it moves or clicks; until then no
    // pointer is drawn, rather than one standing in the middle of the text.
    bool pointer_seen = false;
    int small_lines = -1, small_cols = -1;  // the size the "too small" notice was drawn for

    std::deque<std::string> keys;

    // The last frame sent: character | attribute << 8 | 1 << 16 for a cell drawn.
    std::array<std::uint32_t, kRows * kCols> shown{};
    bool repaint = true;
    std::uint64_t page_version = ~std::uint64_t{0};
    bool pointer_shown = false;
    int pointer_row = 0, pointer_col = 0;
    int text_cursor = -1;  // -1 unknown, 0 hidden, 1 underline, 2 block
    int text_row = 0, text_col = 0;
    int cursor_style = -1;

    std::string style_set, style_reset;  // DECSCUSR where the terminal has it
    Clock::time_point start = Clock::now();
    Clock::time_point last_bell{};
    bool bell_rung = false;
};

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {
    if (g_console_exists) throw std::logic_error("only one terminal console at a time");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw Failure(failure::kDeviceUnavailable, "terminal",
                      "standard input and output must be a terminal");
    }
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

    KeepTerminalSettings();

    // A terminal that cannot place the cursor (TERM=dumb) would get one garbled line: it is
    // refused before anything is sent to it.
    if (TerminalCursorAddressing(STDOUT_FILENO) == CursorAddressing::kNo) {
        const char* term = std::getenv("TERM");
        throw Failure(failure::kDeviceUnavailable, "terminal",
                      std::string("the terminal type \"") + (term ? term : "") +
                          "\" cannot place the cursor; a full-screen terminal is needed");
    }

    State& s = *state_;
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) {
        const char* term = std::getenv("TERM");
        throw Failure(failure::kDeviceUnavailable, "terminal",
                      std::string("the terminal type \"") + (term ? term : "") + "\" is unknown");
    }
    set_term(s.screen);
    g_console_exists = true;

    SetUpKeyboard();

    s.palette = SetUpColours();
    const bool pointer = SetUpPointer();
    mouse().SetInstalled(pointer);

    s.style_set = TerminalString("Ss");
    s.style_reset = TerminalString("Se");

    AddRestoreBytes(kPointerReportsOff);
    for (const char* name : {"sgr0", "cnorm", "rmkx"}) AddRestoreBytes(TerminalString(name));
    AddRestoreBytes(s.style_reset);
    AddRestoreBytes(TerminalString("rmcup"));
    ArmTerminalRestore();

    clear();
    refresh();
    if (pointer) FollowPointerMotion();
    s.too_small = LINES < kRows || COLS < kCols;
}

TerminalConsole::~TerminalConsole() {
    Shutdown();
}

void TerminalConsole::Shutdown() {
    State& s = *state_;
    if (s.screen == nullptr) return;
    WriteToTerminal(kPointerReportsOff);
    WriteToTerminal(s.style_reset);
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

double TerminalConsole::Timer() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void TerminalConsole::Tone(int /*hz*/, double /*ticks*/) {
    Bell();
}

void TerminalConsole::Bell() {
    State& s = *state_;
    if (s.screen == nullptr) return;
    const auto now = Clock::now();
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
                s.too_small = LINES < kRows || COLS < kCols;
                s.repaint = true;
                s.small_lines = s.small_cols = -1;
                break;
            case TerminalEvent::Kind::kKey:
                if (!s.too_small) s.keys.push_back(std::move(event.key));
                break;
            case TerminalEvent::Kind::kPointer:
                if (!s.too_small) {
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
    const double next_tick = (std::floor(elapsed * kTicksPerSecond) + 1) / kTicksPerSecond;
    const int timeout_ms = std::clamp(static_cast<int>(std::ceil((next_tick - elapsed) * 1000)), 1, 60);
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    ::poll(&fd, 1, timeout_ms);
}

// --- output ---

void TerminalConsole::Present() {
    State& s = *state_;
    if (s.screen == nullptr) return;

    if (s.too_small) {
        if (s.small_lines == LINES && s.small_cols == COLS) return;
        s.small_lines = LINES;
        s.small_cols = COLS;
        erase();
        const std::string lines[] = {
            "This program needs a screen of at least 80 columns and 25 rows.",
            "The terminal has " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
            "Please make the window larger.",
        };
        for (int i = 0; i < 3 && i < LINES; ++i) mvaddnstr(i, 0, lines[i].c_str(), COLS);
        curs_set(0);
        s.text_cursor = -1;
        refresh();
        return;
    }

    const TextPage& page = this->page();
    const MouseDriver& driver = mouse();
    const bool pointer = driver.installed() && driver.cursor_visible() && state_->pointer_seen;
    const int pointer_row = driver.row(), pointer_col = driver.col();
    const int text_cursor = !cursor_visible() ? 0 : cursor_start() <= 4 ? 2 : 1;
    const int text_row = std::clamp(cursor_row(), 1, kRows), text_col = std::clamp(cursor_col(), 1, kCols);

    const bool pointer_same = pointer == s.pointer_shown &&
                              (!pointer || (pointer_row == s.pointer_row && pointer_col == s.pointer_col));
    const bool cursor_same = text_cursor == s.text_cursor &&
                             (text_cursor == 0 || (text_row == s.text_row && text_col == s.text_col));
    if (!s.repaint && page.version() == s.page_version && pointer_same && cursor_same) return;

    if (s.repaint) {
        erase();
        s.shown.fill(0);
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
            std::uint8_t ch = page.Char(row, col), attr = page.Attr(row, col);
            if (pointer && row == pointer_row && col == pointer_col) driver.CursorCell(ch, attr);
            const std::uint32_t cell = ch | (static_cast<std::uint32_t>(attr) << 8) | (1u << 16);
            auto& last = s.shown[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
            if (last == cell) continue;
            last = cell;
            const CellLook look = LookOf(s.palette, attr);
            const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
            cchar_t cc;
            setcchar(&cc, glyph, look.attributes, look.pair, nullptr);
            // The n-string form neither moves the cursor on nor scrolls at the last cell.
            mvadd_wchnstr(row - 1, col - 1, &cc, 1);
        }
    }

    if (text_cursor != s.text_cursor) {
        // Without a cursor-style control, "very visible" stands for the block.
        const int visibility = text_cursor == 0 ? 0 : s.style_set.empty() ? text_cursor : 1;
        curs_set(visibility);
    }
    leaveok(stdscr, text_cursor == 0 ? TRUE : FALSE);
    if (text_cursor != 0) move(text_row - 1, text_col - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (text_cursor != 0 && !s.style_set.empty() && text_cursor != s.cursor_style) {
        const std::string style =
            tiparm(s.style_set.c_str(), text_cursor == 2 ? 2 : 4);  // steady block / underline
        WriteToTerminal(style);
        s.cursor_style = text_cursor;
    }

    s.repaint = false;
    s.page_version = page.version();
    s.pointer_shown = pointer;
    s.pointer_row = pointer_row;
    s.pointer_col = pointer_col;
    s.text_cursor = text_cursor;
    s.text_row = text_row;
    s.text_col = text_col;
}

}  // namespace orb::ui
