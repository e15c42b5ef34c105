#include "config/failure_handler.h"

#include "common/data_files.h"
#include "common/starter_kit.h"
#include "common/utilities.h"
#include "config/mouse_cursor.h"
#include "config/widget_calls.h"
#include "ui/console.h"

namespace orb::config {

std::vector<std::string> WaysToAHolidayDatabase() {
    std::vector<std::string> lines = {"To begin with the starter holidays and screens, make a new working directory:",
                                      "orbent --init DIR --display DISPLAY-DIR"};
    // Without a kit on this machine, only the two fixed lines are offered.
    if (std::optional<std::filesystem::path> kit = FindStarterKit())
        lines.push_back("or copy the starter holiday database into this one: cp " + (*kit / kHolidaysFile).string() +
                        " .");
    return lines;
}

bool RunPrintStep(ProgramState& state, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const Failure& failure) {
            if (failure.number() != failure::kDeviceFault) HandleFailure(state, failure);
            // A print command that could not be started is named with the reason; otherwise the
            // printer itself is in doubt.
            const bool command = failure.is_platform();
            const std::string line1 =
                command ? PadRight(" Printer ERROR!  The print command " + failure.file(), 38)
                        : " Printer ERROR!  Please check that    ";
            const std::string line2 = command ? PadRight(" " + failure.reason() + ".", 38)
                                              : " your printer has power or is online! ";
            int choice = Choose(state, look::kBlueQuestion, 8, 20, line1, line2, "< RETRY >", "< CANCEL >");
            if (choice == 1) continue;
            // The print step's windows (the printing notice and what lies under it) go away with it.
            ui::CloseWindow(state.console);
            ui::CloseWindow(state.console);
            state.print_cancelled = 99;
            return false;
        }
    }
}

void HandleFailure(ProgramState& state, const Failure& failure) {
    ProgramEnd end;
    if (failure.number() == failure::kHolidaysMissing) {
        Notice(state, " You are missing ORBENT.DAT from the ", " ORBENT working directory.  Error!   ");
        end.lines.push_back("You are missing ORBENT.DAT from the ORBENT working directory.");
        // The loop keeps the returned vector alive, so its strings can be moved out.
        for (std::string& line : WaysToAHolidayDatabase()) end.lines.push_back(std::move(line));
        throw end;
    }

    ShowMouse(state);  // and it stays over the error lines
    ui::Console& console = state.console;
    end.lines.push_back(failure.ErrorLine());
    // The line goes both to the page and into end.lines, because the page is gone once the
    // terminal is restored.
    console.PrintLine(end.lines.back());
    if (failure.is_platform()) {
        end.lines.push_back(failure.DetailLine());
        console.PrintLine(end.lines.back());
    }
    console.Present();
    throw end;
}

}  // namespace orb::config
