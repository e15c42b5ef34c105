#include "config/file_failure_notice.h"

#include "common/utilities.h"
#include "config/mouse_cursor.h"
#include "ui/ok_box.h"

namespace orb::config {

void FileFailureNotice(ProgramState& state, const std::string& headline, const Failure& failure) {
    std::string detail = " " + Trim(failure.reason().empty() ? failure.ErrorLine() : failure.reason());
    int shadow = 1;
    ShowMouse(state);
    ui::OkBox(state.console, 8, 20, 12, 1, 15, PadRight(headline, 37), PadRight(detail, 37), shadow,
              state.mouse_present, 1);
    HideMouse(state);
}

}  // namespace orb::config
