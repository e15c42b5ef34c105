/*
 * Turns the bar by a counter kept in the program state, so calls from different places continue
 * one cycle.
 */
#include "config/spinner.h"

namespace orb::config {

void Spinner(ProgramState& state) {
    static constexpr char kGlyphs[] = {'-', '\\', '|', '/'};
    int& counter = state.holiday.spinner_counter;
    counter = (counter + 1) % 8;
    ui::Console& console = state.console;
    console.Locate(22, 20);
    console.Print(std::string(1, kGlyphs[counter % 4]));
    console.Print("\r\n");
}

}  // namespace orb::config
