// The console on a real terminal, through ncursesw: the page is drawn with the code page 437
// glyphs in colour, keys come back as the DOS keyboard read gives them, xterm mouse reports drive
// the mouse driver, and the terminal is given back on every way out (return, exception, SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, std::terminate, exit). It ties together the pieces that do each:
// terminal_restore, terminal_input (with terminal_input_translation), terminal_colours and
// terminal_screen.
//
// Typed characters that code page 437 cannot show arrive as the key every widget refuses (with
// the chirp of a refused key).
// Only one TerminalConsole may exist at a time.
#pragma once

#include <memory>
#include <string>

#include "ui/console.h"

namespace orb::ui {

class TerminalConsole : public Console {
public:
    // Takes over the terminal on standard input and output. Throws Failure (device unavailable)
    // when they are not a terminal that curses knows.
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Gives the terminal back now (the destructor does it too); for a program that wants to
    // write to the ordinary terminal before it ends. The console must not be used afterwards.
    void Shutdown();

    void Poll() override;
    std::string ReadKey() override;
    void Wait() override;
    void Present() override;
    double Timer() override;
    void Tone(int hz, double ticks) override;
    void Bell() override;
    bool ColourDisplay() const override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orb::ui
