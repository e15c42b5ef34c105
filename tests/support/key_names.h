// The keys of a test script by name, as the keyboard read gives them: one character, or "\0" and
// the scan code.
#pragma once

#include <string>

#include "ui/console.h"

namespace orb::testing::keys {

inline const std::string kBackspace(1, ui::key::kBackspace);
inline const std::string kTab(1, ui::key::kTab);
inline const std::string kEnter(1, ui::key::kEnter);
inline const std::string kEscape(1, ui::key::kEscape);
inline const std::string kShiftTab = ui::key::Extended(ui::key::kShiftTab);
inline const std::string kF1 = ui::key::Extended(ui::key::kF1);
inline const std::string kHome = ui::key::Extended(ui::key::kHome);
inline const std::string kUp = ui::key::Extended(ui::key::kUp);
inline const std::string kPgUp = ui::key::Extended(ui::key::kPgUp);
inline const std::string kLeft = ui::key::Extended(ui::key::kLeft);
inline const std::string kRight = ui::key::Extended(ui::key::kRight);
inline const std::string kEnd = ui::key::Extended(ui::key::kEnd);
inline const std::string kDown = ui::key::Extended(ui::key::kDown);
inline const std::string kPgDn = ui::key::Extended(ui::key::kPgDn);
inline const std::string kIns = ui::key::Extended(ui::key::kIns);
inline const std::string kDel = ui::key::Extended(ui::key::kDel);

}  // namespace orb::testing::keys
