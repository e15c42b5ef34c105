// The swap-screen list of one target: mark screens, then edit the marked ones in turn.
#pragma once

#include <array>
#include <string>

#include "common/records.h"
#include "config/program_state.h"

namespace orb::config {

using ScreenTexts = std::array<std::string, TargetRecord::kScreens>;

// Edits the swap screens of state.targets[target - 1]; the key panel stays open meanwhile.
void SwapScreenEditor(ProgramState& state, int target);

// " Target File # 3 ", the title of target `target`'s form and of its swap-screen list: the
// number (1-10) with the blank the console prints for its sign, and one after.
std::string TargetTitle(int target);

// Moves the non-empty texts up, in their order, so the empty ones stand at the end.
void PackScreens(ScreenTexts& texts);

}  // namespace orb::config
