// Reading the terminal through curses: the input modes are set up once; afterwards everything
// that has arrived is taken without waiting (with a short wait for the rest of an escape sequence
// that stops short) and translated.
#pragma once

#include <string_view>
#include <vector>

#include "ui/terminal_input_translation.h"

namespace orb::ui {

// The bytes that stop every kind of mouse report, for the way out.
inline constexpr std::string_view kPointerReportsOff = "\033[?1003l\033[?1006l\033[?1002l\033[?1000l";

// Keys as they are typed, not echoed, keypad keys as codes, and reading never blocks.
void SetUpKeyboard();

// Asks curses for every mouse report; false where the terminal gives none.
bool SetUpPointer();

// Any-motion tracking on top of what curses asks for, so the pointer is followed without a
// button held too; sent once the screen is taken.
void FollowPointerMotion();

// What the terminal has sent since the last call, translated.
std::vector<TerminalEvent> ReadTerminalInput();

}  // namespace orb::ui
