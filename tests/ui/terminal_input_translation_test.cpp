/*
 * Feeds scripted terminal reads to TranslateInput and compares the events that come out, so no
 * real terminal is needed. Code, Char and Typed build the reads; Key and Pointer build the
 * expected events. Translate joins the two sides: its first queue is input already pending, its
 * second is served through the callback that asks for more. Single reads are tested first, then
 * escape sequences that may arrive in pieces, then curses button masks.
 */
#include "ui/terminal_input_translation.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <ostream>

#include "ui/console.h"

namespace orb::ui {

// googletest finds this printer by argument-dependent lookup when a comparison fails, so it must
// stay outside the unnamed namespace below.
void PrintTo(const TerminalEvent& e, std::ostream* os) {
    *os << "{kind " << static_cast<int>(e.kind) << ", key";
    // Keys can hold control codes, zero and bytes above 127, so they are printed as numbers;
    // without unsigned char, "\x82" could show as -126.
    for (unsigned char c : e.key) *os << ' ' << static_cast<int>(c);
    *os << ", pointer " << static_cast<int>(e.pointer.action) << ' ' << e.pointer.button << " at "
        << e.pointer.row << ',' << e.pointer.col << '}';
}

namespace {

using Read = TerminalRead::Kind;
using Action = MouseReport::Action;
using Events = std::vector<TerminalEvent>;

TerminalRead Code(int code) {
    return {Read::kKeyCode, static_cast<std::uint32_t>(code)};
}

TerminalRead Char(char32_t c) {
    return {Read::kCharacter, c};
}

std::deque<TerminalRead> Typed(std::u32string_view text) {
    std::deque<TerminalRead> reads;
    for (char32_t c : text) reads.push_back(Char(c));
    return reads;
}

TerminalEvent Key(std::string key) {
    return {TerminalEvent::Kind::kKey, std::move(key), {}};
}

TerminalEvent Pointer(Action action, int button, int row, int col) {
    return {TerminalEvent::Kind::kPointer, {}, {action, button, row, col}};
}

// `later` is what arrives while an escape sequence is waited for, one read a wait.
Events Translate(std::deque<TerminalRead> pending, std::deque<TerminalRead> later = {}, int* waits = nullptr) {
    // An empty `later` stands for a wait in which nothing arrives. That wait is counted too.
    const ReadMore more = [&]() -> std::optional<TerminalRead> {
        if (waits != nullptr) ++*waits;
        if (later.empty()) return std::nullopt;
        TerminalRead next = later.front();
        later.pop_front();
        return next;
    };
    return TranslateInput(std::move(pending), more);
}

TEST(TranslateInput, KeyCodesAndTypedCharacters) {
    struct Case {
        TerminalRead in;
        std::string key;  // "" for nothing delivered
    };
    // Function keys 13 to 22 run on from 84, so 22 gives 84 + 9 = 93, while 11 and 12 have
    // separate codes and 23 gives no event. The euro sign is not in code page 437, hence
    // kUnmapped.
    const Case cases[] = {
        {Code(KEY_UP), key::Extended(key::kUp)},
        {Code(KEY_A1), key::Extended(key::kHome)},
        {Code(KEY_C3), key::Extended(key::kPgDn)},
        {Code(KEY_B2), key::Extended(76)},
        {Code(KEY_DC), key::Extended(key::kDel)},
        {Code(KEY_BTAB), key::Extended(key::kShiftTab)},
        {Code(KEY_F(1)), key::Extended(key::kF1)},
        {Code(KEY_F(10)), key::Extended(68)},
        {Code(KEY_F(11)), key::Extended(133)},
        {Code(KEY_F(12)), key::Extended(134)},
        {Code(KEY_F(13)), key::Extended(84)},  // Shift-F1
        {Code(KEY_F(22)), key::Extended(93)},  // Shift-F10
        {Code(KEY_F(23)), ""},
        {Code(KEY_ENTER), "\r"},
        {Code(KEY_BACKSPACE), "\b"},
        {Code(KEY_SUSPEND), ""},
        {Code(KEY_MOUSE), ""},  // a mouse event curses could not give
        {Char(U'\n'), "\r"},
        {Char(U'\x7f'), "\b"},
        {Char(U'a'), "a"},
        {Char(U'é'), "\x82"},
        {Char(U'░'), "\xb0"},
        {Char(U'€'), key::Extended(key::kUnmapped)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.value);
        // An empty expected key means no event at all, not a key event with empty text.
        EXPECT_EQ(Translate({c.in}), c.key.empty() ? Events{} : Events{Key(c.key)});
    }
    const Events resized = {{TerminalEvent::Kind::kResize, {}, {}}};
    EXPECT_EQ(Translate({Code(KEY_RESIZE)}), resized);
}

TEST(TranslateInput, EscapeSequencesWaitOnlyWhileOpen) {
    const TerminalRead up = Code(KEY_UP);
    struct Case {
        const char* what;
        std::deque<TerminalRead> pending, later;
        Events events;
    };
    // SGR reports give the column before the row: "0;15;6M" is button 0 at row 6, column 15, and a
    // final "m" means release. The split case cuts the 15 between its digits. An unknown or
    // interrupted sequence is dropped whole, but the read after it must survive.
    const Case cases[] = {
        {"Escape alone", Typed(U"\x1b"), {}, {Key("\x1b")}},
        {"Escape twice", Typed(U"\x1b\x1b"), {}, {Key("\x1b"), Key("\x1b")}},
        {"Alt-X", Typed(U"\x1bx"), {}, {Key(key::Extended(45))}},
        {"an SGR press", Typed(U"\x1b[<0;15;6M"), {}, {Pointer(Action::kPress, 0, 6, 15)}},
        {"the rest waited for", Typed(U"\x1b[<0;1"), Typed(U"5;6m"), {Pointer(Action::kRelease, 0, 6, 15)}},
        {"an unknown key, then z", Typed(U"\x1b[1;5Pz"), {}, {Key("z")}},
        {"nothing more comes", Typed(U"\x1b["), {}, {}},
        {"a key code cuts it off", {Char(U'\x1b'), Char(U'['), up}, {}, {Key(key::Extended(key::kUp))}},
        {"a key code comes instead", Typed(U"\x1b[<0"), {up}, {Key(key::Extended(key::kUp))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Translate(c.pending, c.later), c.events);
    }

    // A sequence that never closes is waited for a few times only.
    int waits = 0;
    // Sixteen more digits are on offer, but the eighth wait is the last, and the digits already
    // taken must not turn up as typed keys.
    EXPECT_EQ(Translate(Typed(U"\x1b[1"), Typed(U"1111111111111111"), &waits), Events{});
    EXPECT_EQ(waits, 8);
}

TEST(TranslateInput, MouseEventsOfCursesMoveThenPressOrRelease) {
    const auto mouse = [](mmask_t buttons) { return TerminalRead{Read::kMouse, 0, 3, 4, buttons}; };
    const Events moved = {Pointer(Action::kMove, -1, 3, 4)};
    // Each mouse read is expected to begin with a move to its cell, whatever the buttons did.
    const auto then = [&](Events more) {
        Events all = moved;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    EXPECT_EQ(Translate({mouse(REPORT_MOUSE_POSITION)}), moved);
    EXPECT_EQ(Translate({mouse(BUTTON1_CLICKED)}),
              then({Pointer(Action::kPress, 0, 3, 4), Pointer(Action::kRelease, 0, 3, 4)}));
    EXPECT_EQ(Translate({mouse(BUTTON3_PRESSED)}), then({Pointer(Action::kPress, 1, 3, 4)}));
    // One mask can carry two buttons: button 1 comes out first as 0, then button 3 as 1, and a
    // double click gives a single press and release.
    EXPECT_EQ(Translate({mouse(BUTTON1_RELEASED | BUTTON3_DOUBLE_CLICKED)}),
              then({Pointer(Action::kRelease, 0, 3, 4), Pointer(Action::kPress, 1, 3, 4),
                    Pointer(Action::kRelease, 1, 3, 4)}));
    // Button 2 has no counterpart among the events, so only the move remains.
    EXPECT_EQ(Translate({mouse(BUTTON2_PRESSED)}), moved);
}

}  // namespace
}  // namespace orb::ui
