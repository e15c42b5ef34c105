// Giving the terminal back on every way out: a return, exit(), an exception that reaches
// std::terminate, or SIGINT, SIGTERM, SIGHUP, SIGQUIT. The bytes that undo the terminal modes and
// the terminal settings of before are kept while the console starts, so that a signal handler
// only needs write() and tcsetattr(), both safe there. One terminal at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace orb::ui {

// Before curses changes anything: keeps the terminal settings and the signal actions of now, and
// forgets the bytes of an earlier terminal.
void KeepTerminalSettings();

// Adds bytes to send when the terminal is given back (too long a total is cut off, not overrun).
void AddRestoreBytes(std::string_view bytes);

// From here every way out gives the terminal back; a signal then ends the program as it would
// have without the console (the handler resets itself and raises the signal again).
void ArmTerminalRestore();

// The terminal was given back in order: the signal actions and the terminate handler of before
// are put back and nothing more is sent.
void DisarmTerminalRestore();

// Writes to standard output with nothing but write(2), so signal handlers may call it too.
void WriteToTerminal(const char* data, std::size_t length) noexcept;
inline void WriteToTerminal(std::string_view bytes) noexcept { WriteToTerminal(bytes.data(), bytes.size()); }

}  // namespace orb::ui
