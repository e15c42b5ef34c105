// orbent: the nightly swapper. Run it in the working directory that holds ORBENT.INI,
// BBSTYPE.DAT, SWAP.DAT and ORBENT.DAT.
#include <csignal>
#include <cstring>
#include <iostream>

#include "swapper/banner.h"
#include "swapper/output.h"
#include "swapper/run.h"

namespace {

constexpr const char* kUsage = "usage: orbent [--help | --version]";

void PrintHelp() {
    std::cout << kUsage << "\n\n"
              << "Puts today's holiday screens (or the next screens of their rotations) in place of the\n"
                 "BBS display files named in SWAP.DAT. Run it once a day in the working directory that\n"
                 "holds ORBENT.INI, BBSTYPE.DAT, SWAP.DAT and ORBENT.DAT; orbcfg edits those files.\n"
                 "Exit status: 0 when the run completed or had nothing to do, 1 after a failure,\n"
                 "3 when it completed but a target kept its current screen.\n"
                 "See orbent(1).\n";
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit must fail the write it stops (error 61), and a reader of the output that
    // goes away (orbent | head) must cost the output only: neither may kill the run half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::cout << orb::swapper::kProgramName << " " << orb::swapper::kVersion << "\n";
            return 0;
        }
        std::cerr << "orbent: takes no arguments (it works in the current directory)\n" << kUsage << "\n";
        return 2;
    }

    auto out = orb::swapper::IsColourTerminal(1) ? orb::swapper::MakeTerminalOutput(std::cout)
                                                 : orb::swapper::MakePlainOutput(std::cout);
    return orb::swapper::RunSwapper(*out, {});
}
