// orbcfg: the configuration program on the terminal. The full-screen display ends before anything
// is written to the ordinary terminal, so the closing notice and failure messages stay visible
// above the shell prompt.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/failure.h"
#include "common/utilities.h"
#include "config/background.h"
#include "config/closing_notice.h"
#include "config/program.h"
#include "ui/terminal_console.h"

namespace {

constexpr const char* kUsage = "usage: orbcfg [--help | --version]";

void PrintHelp() {
    std::printf(
        "%s\n\n"
        "Edits the files the nightly swapper orbent works with: the settings (ORBENT.INI and\n"
        "BBSTYPE.DAT), the target display files with their swap screens (SWAP.DAT) and the holiday\n"
        "database (ORBENT.DAT), in the current directory. Needs a terminal of at least 80 x 25 that\n"
        "can place the cursor; without colours the highlight is shown in reverse video.\n"
        "Exit status: 0 after EXIT, 1 after a failure, 2 for an unknown argument.\n"
        "See orbcfg(1).\n",
        kUsage);
}

void PrintErrors(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (!orb::Trim(line).empty()) std::fprintf(stderr, "orbcfg: %s\n", orb::Trim(line).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("%s %s\n", orb::config::kProgramName, orb::config::kVersion);
            return 0;
        }
        std::fprintf(stderr, "orbcfg: takes no arguments (it works in the current directory)\n%s\n", kUsage);
        return 2;
    }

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
