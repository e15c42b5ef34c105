// orbcfg: the configuration program on the terminal. The full-screen display ends before anything
// is written to the ordinary terminal, so the closing notice and failure messages stay visible
// above the shell prompt.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "common/failure.h"
#include "common/utilities.h"
#include "config/closing_notice.h"
#include "config/program.h"
#include "ui/terminal_console.h"

namespace {

void PrintErrors(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (!orb::Trim(line).empty()) std::fprintf(stderr, "orbcfg: %s\n", orb::Trim(line).c_str());
}

}  // namespace

int main() {
    // A save past the file size limit is then a failure of its own (disk full), not a killed program.
    std::signal(SIGXFSZ, SIG_IGN);

    std::unique_ptr<orb::ui::TerminalConsole> console;
    try {
        console = std::make_unique<orb::ui::TerminalConsole>();
    } catch (const orb::Failure& failure) {
        PrintErrors({failure.ErrorLine(), failure.DetailLine()});
        return 1;
    }

    orb::config::ProgramOutcome outcome;
    {
        orb::config::ProgramState state(*console, ".");
        outcome = orb::config::RunProgram(state);
    }
    console->Shutdown();
    console.reset();

    const std::string notice = orb::config::NoticeForTerminal(outcome.notice, ::isatty(STDOUT_FILENO) == 1);
    std::fputs(notice.c_str(), stdout);
    std::fflush(stdout);
    PrintErrors(outcome.errors);
    return outcome.exit_status;
}
