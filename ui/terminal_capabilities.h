// What the terminal named by TERM can do, asked of terminfo before curses takes the terminal over.
#pragma once

namespace orb::ui {

enum class CursorAddressing { kYes, kNo, kUnknownTerminal };

// Whether the terminal on `fd` can place the cursor anywhere on the screen (terminfo's cup).
CursorAddressing TerminalCursorAddressing(int fd);

}  // namespace orb::ui
