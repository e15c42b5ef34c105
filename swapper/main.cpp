// orbent: the nightly swapper. Run it in the working directory that holds ORBENT.INI,
// BBSTYPE.DAT, SWAP.DAT and ORBENT.DAT.
#include <csignal>
#include <span>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/boards.h"
#include "swapper/run/banner.h"
#include "swapper/reports/calendar_report.h"
#include "swapper/command_line.h"
#include "swapper/reports/dry_run_report.h"
#include "swapper/reports/setup_check.h"
#include "swapper/init_working_dir.h"
#include "swapper/run/output.h"
#include "swapper/run/run.h"

namespace {

using orb::swapper::kUsage;

void PrintHelp() {
    std::cout << kUsage << "\n\n"
              << "Puts today's holiday screens (or the next screens of their rotations) in place of the\n"
                 "BBS display files named in SWAP.DAT. Run it once a day in the working directory that\n"
                 "holds ORBENT.INI, BBSTYPE.DAT, SWAP.DAT and ORBENT.DAT; orbcfg edits those files.\n"
                 "Exit status: 0 when the run completed or had nothing to do, 1 after a failure,\n"
                 "3 when it completed but a target kept its current screen.\n"
                 "--dry-run [--date YYYY-MM-DD] shows what tonight's (or that day's) run would do, target\n"
                 "by target; --check lists what the runs of the coming twelve months would stumble on\n"
                 "(exit status 1 for problems, 0 for notes alone). Neither changes anything.\n"
                 "--calendar [YEAR] lists the year's holidays and the target each goes to; --json gives\n"
                 "one JSON document, --render DIR pictures of the text screens. Nothing is changed.\n"
                 "--init DIR --display DISPLAY-DIR makes DIR a working directory from the starter kit;\n"
                 "--board NAME gives it the package, screen types and codes of that board (default\n"
                 "wildcat), one of:\n  "
              << orb::BoardNames() << ".\n"
              << "See orbent(1).\n";
}

}  // namespace

// Help, version and the reports return from inside the switch, and kRun breaks out of it to reach
// the swap at the end. Status 2 is kept for a bad command line, apart from the 0, 1 and 3 named in
// the help text.
int main(int argc, char** argv) {
    // A file-size limit must fail the write it stops (error 61), and a reader of the output that
    // goes away (orbent | head) must cost the output only: neither may kill the run half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write to a closed pipe then fails with an error, which leaves std::cout in a failed state:
    // later output is dropped and the run carries on.
    std::signal(SIGPIPE, SIG_IGN);

    // Looked at before the ordinary parsing, and as the first argument alone; what follows goes to
    // RunInit as it stands. For "orbent --init DIR --display D" argc is 5 and RunInit gets three
    // strings, argv[2] to argv[4].
    if (argc > 1 && std::string_view(argv[1]) == "--init")
        return orb::swapper::RunInit(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    // The program's own name is left out, so a bare "orbent" hands over an empty span.
    const orb::swapper::CommandLine command =
        orb::swapper::ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    // Tested before the action is looked at, so that a mistyped option cannot end in a real swap.
    if (!command.error.empty()) {
        std::cerr << "orbent: " << command.error << "\n" << kUsage << "\n";
        return 2;
    }
    switch (command.action) {
        case orb::swapper::CommandLine::Action::kHelp:
            PrintHelp();
            return 0;
        case orb::swapper::CommandLine::Action::kVersion:
            std::cout << orb::swapper::kProgramName << " " << orb::swapper::kVersion << "\n";
            return 0;
        case orb::swapper::CommandLine::Action::kCalendar:
            return orb::swapper::RunCalendar(command, std::cout, orb::swapper::IsColourTerminal(1),
                                             orb::ReadToday().year);
        case orb::swapper::CommandLine::Action::kDryRun:
            return orb::swapper::RunDryRun(command, std::cout, orb::ReadToday());
        case orb::swapper::CommandLine::Action::kCheck:
            return orb::swapper::RunCheck(command, std::cout, orb::ReadToday());
        case orb::swapper::CommandLine::Action::kRun:
            break;
    }

    // Descriptor 1 is standard output, the one std::cout writes to, so the test and the stream
    // must stay paired.
    auto out = orb::swapper::IsColourTerminal(1) ? orb::swapper::MakeTerminalOutput(std::cout)
                                                 : orb::swapper::MakePlainOutput(std::cout);
    return orb::swapper::RunSwapper(*out, {});
}
