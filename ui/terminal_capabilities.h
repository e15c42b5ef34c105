// What the terminal named by TERM can do, asked of terminfo.
#pragma once

#include <string>

namespace orb::ui {

enum class CursorAddressing { kYes, kNo, kUnknownTerminal };

// Whether the terminal on `fd` can place the cursor anywhere on the screen (terminfo's cup);
// asked before curses takes the terminal over.
CursorAddressing TerminalCursorAddressing(int fd);

// A string capability of the terminal curses has set up, "" where it has none.
std::string TerminalString(const char* name);

}  // namespace orb::ui
