#include "ui/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace orb::ui {

CursorAddressing TerminalCursorAddressing(int fd) {
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return CursorAddressing::kUnknownTerminal;
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
    del_curterm(cur_term);
    return addressable ? CursorAddressing::kYes : CursorAddressing::kNo;
}

}  // namespace orb::ui
