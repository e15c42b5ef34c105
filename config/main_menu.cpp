/*
 * Shows the top menu in a loop, runs the chosen editor and shows the menu again when that editor
 * returns. The editors get nothing but the shared ProgramState, which also remembers the last
 * choice.
 */
#include "config/main_menu.h"

#include <array>
#include <string>

#include "common/utilities.h"
#include "config/holiday_editor.h"
#include "config/settings_editor.h"
#include "config/target_editor.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

constexpr std::size_t kItemWidth = 29;

// Positions in the items array of MainMenu, counted from 1, so the two must change together. EXIT,
// the fifth, has no name here and falls to the default case.
enum Item { kConfigure = 1, kSwapDatabase = 2, kHolidayDatabase = 3, kSeparator = 4 };

}  // namespace

void MainMenu(ProgramState& state) {
    const std::array<std::string, 5> items = {
        PadRight(" Configure Orbent!", kItemWidth),          PadRight(" Edit Swap Database", kItemWidth),
        PadRight(" Edit Holiday Database", kItemWidth),      std::string(kItemWidth, static_cast<char>(196)),
        PadRight(std::string(12, ' ') + "EXIT", kItemWidth),
    };
    std::string title = " Orbent! Database Management ";
    for (;;) {
        int choice = Menu(state, look::kMagentaBarMenu, title, 5, 20, items, state.last_main_choice);
        // Stored before the editor runs, so after Edit Swap Database the menu opens again with 2
        // as its starting item.
        state.last_main_choice = choice;
        switch (choice) {
            case kConfigure:
                SettingsEditor(state);
                break;
            case kSwapDatabase:
                TargetEditor(state);
                break;
            case kHolidayDatabase:
                HolidayEditor(state);
                break;
            case kSeparator:
                break;
            default:
                return;  // EXIT, ESC
        }
    }
}

}  // namespace orb::config
