// Where a run's screen output goes. On a terminal: the banner in colour, drawn like the text page,
// and the run's lines from row 6; anywhere else (cron, a log file, a pipe): plain lines, no escape
// sequences. Text handed in is UTF-8 (file_names.h's Printable makes it of the data files' text).
#pragma once

#include <memory>
#include <ostream>
#include <string_view>

namespace orb::swapper {

class Output {
  public:
    virtual ~Output() = default;

    // Blanks the screen in the current colours, cursor at the top left.
    virtual void ClearScreen() = 0;
    // The run's first line where there is no terminal (a log of many nights tells them apart by
    // it); nothing on a terminal.
    virtual void Heading(std::string_view text) = 0;
    // The banner: drawn on rows 1-3 on a terminal, elsewhere its text as one line.
    virtual void ShowBanner() = 0;
    // The start-up chirp: one bell on a terminal, silence elsewhere.
    virtual void Chirp() = 0;
    virtual void SetColour(int fg, int bg) = 0;
    // Places the cursor where the run's own lines start (row 6, column 2).
    virtual void StartRunLines() = 0;
    // One line of output. Lines are kept until Flush or Finish writes them out.
    virtual void Line(std::string_view text) = 0;
    // Writes out everything so far: called before each step that changes a file or may take long,
    // so that a run stopped there has said everything before it.
    virtual void Flush() {}
    // Back to the terminal's own colours; everything written out.
    virtual void Finish() = 0;
    // The run's last line where there is no terminal, after everything else (a log says how each
    // night ended); nothing on a terminal.
    virtual void LastLine(std::string_view text) = 0;
};

std::unique_ptr<Output> MakeTerminalOutput(std::ostream& out);
std::unique_ptr<Output> MakePlainOutput(std::ostream& out);

// True when `fd` is a terminal that understands escape sequences (not TERM=dumb).
bool IsColourTerminal(int fd);

}  // namespace orb::swapper
