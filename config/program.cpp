#include "config/program.h"

#include "common/calendar.h"
#include "common/failure.h"
#include "config/background.h"
#include "config/closing_notice.h"
#include "config/failure_handler.h"
#include "config/main_menu.h"

namespace orb::config {
namespace {

// Must come before the main menu: the widgets are handed the mouse flag set here.
void StartUp(ProgramState& state) {
    ui::DisplaySetup display = ui::StartDisplay(state.console);
    state.mouse_present = display.mouse_present;
    state.video_type = display.video_type;
    state.current_year = ReadToday().year;
    state.console.Cls();
    PaintBackground(state);
    state.last_main_choice = 1;
}

ProgramOutcome Run(ProgramState& state) {
    StartUp(state);
    MainMenu(state);
    ShowClosingNotice(state);
    ProgramOutcome outcome;
    const auto& lines = ClosingNoticeLines();
    outcome.notice.assign(lines.begin(), lines.end());
    return outcome;
}

// Every failure reaches the one handler as a numbered Failure, whatever raised it.
ProgramOutcome Handle(ProgramState& state, const Failure& failure) {
    // There is no return after this block: HandleFailure is relied on to leave by throwing
    // ProgramEnd, which carries the exit status and the lines to print.
    try {
        HandleFailure(state, failure);
    } catch (const ProgramEnd& end) {
        return ProgramOutcome{end.exit_status, {}, end.lines};
    }
}

}  // namespace

ProgramOutcome RunProgram(ProgramState& state) {
    try {
        return Run(state);
    } catch (const ProgramEnd& end) {
        return ProgramOutcome{end.exit_status, {}, end.lines};
    } catch (const std::exception&) {
        return Handle(state, CurrentFailure());
    }
}

}  // namespace orb::config
