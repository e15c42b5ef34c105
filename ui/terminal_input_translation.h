// What curses reads from the terminal, translated into what the program knows: keys as the DOS
// keyboard read gives them, pointer reports for the mouse driver, and the window's resizing.
// It takes what was read as values, so that it can be tested without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/escape_sequences.h"

namespace orb::ui {

// One thing curses read: a typed character, a key code of its own, or a mouse event it decoded.
struct TerminalRead {
    enum class Kind { kCharacter, kKeyCode, kMouse };
    Kind kind = Kind::kCharacter;
    std::uint32_t value = 0;    // the character or the key code
    int row = 1, col = 1;       // kMouse: the cell, from 1
    std::uint64_t buttons = 0;  // kMouse: curses' button-state bits
};

struct TerminalEvent {
    enum class Kind { kKey, kPointer, kResize };
    Kind kind = Kind::kKey;
    std::string key;      // kKey, never empty
    MouseReport pointer;  // kPointer
    bool operator==(const TerminalEvent&) const = default;
};

// Asked for what comes next when an escape sequence stops short; nullopt when nothing came in time.
using ReadMore = std::function<std::optional<TerminalRead>()>;

// Translates everything in `pending`. Typed characters that code page 437 cannot hold arrive as
// the key every widget refuses; key codes the program has no use for are dropped.
std::vector<TerminalEvent> TranslateInput(std::deque<TerminalRead> pending, const ReadMore& more);

}  // namespace orb::ui
