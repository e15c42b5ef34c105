// Putting each target's chosen screen in place of its display files in the Target directory.
#pragma once

#include <string_view>

#include "common/records.h"
#include "swapper/choose_screens.h"
#include "swapper/load.h"
#include "swapper/output.h"
#include "swapper/screen_source.h"

namespace orb::swapper {

// For an active target with a name: removes its old display files of the three types, installs
// the graphic companion (graphic support on, a text screen) and the chosen screen under the
// target's name, and adds the clear-screen line. A target or title that is not a plain file
// name is refused with a line and the target left as it is.
void SwapTarget(const TargetRecord& target, std::string_view chosen, const SwapSettings& settings,
                ScreenSource& screens, Output& out);

// SwapTarget for targets 1 to 10 in turn.
void SwapScreens(const Targets& targets, const Chosen& chosen, const SwapSettings& settings,
                 ScreenSource& screens, Output& out);

}  // namespace orb::swapper
