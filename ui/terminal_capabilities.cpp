#include "ui/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace orb::ui {
namespace {

// terminfo answers a null pointer for a capability it lacks and -1 for a name that is not a string.
const char* StringOrNull(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

CursorAddressing TerminalCursorAddressing(int fd) {
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return CursorAddressing::kUnknownTerminal;
    const char* cup = StringOrNull("cup");
    const bool addressable = cup != nullptr && *cup != '\0';
    del_curterm(cur_term);
    return addressable ? CursorAddressing::kYes : CursorAddressing::kNo;
}

std::string TerminalString(const char* name) {
    const char* value = StringOrNull(name);
    return value != nullptr ? value : "";
}

}  // namespace orb::ui
