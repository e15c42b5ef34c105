// Showing and hiding the mouse pointer (driver functions 1 and 2). widget_calls.h does it around
// every widget; the failure handler shows it over its last lines.
#pragma once

#include "config/program_state.h"
#include "ui/console.h"

namespace orb::config {

inline void ShowMouse(ProgramState& state) {
    int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
    ui::MouseCall(state.console, m1, m2, m3, m4, state.mouse_present);
}

inline void HideMouse(ProgramState& state) {
    int m1 = 2, m2 = 0, m3 = 0, m4 = 0;
    ui::MouseCall(state.console, m1, m2, m3, m4, state.mouse_present);
}

}  // namespace orb::config
