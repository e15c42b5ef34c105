// Which screen each target gets today: one of today's holidays for a target flagged for holidays
// while any are left, otherwise the next screen of its own rotation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/data_files.h"
#include "common/utilities.h"

namespace orb::swapper {

inline constexpr std::size_t kMaxToday = 10;

// Screen titles of today's holidays, 12 characters as stored, in the order HolidaysOn gives them.
using TodayList = std::vector<std::string>;

// The holidays of `dated` that are on and fall on (month, day), in the order they are handed out
// from the end: the seasons, longest first, then the one-day holidays, each in dated-list order.
// So the one-day holidays go out first, then the shorter seasons. An eleventh one-day holiday is
// failure 9; seasons have no limit.
std::vector<DatedHoliday> HolidaysOn(const std::vector<DatedHoliday>& dated, int month, int day);
// Their screen titles.
TodayList CollectToday(const std::vector<DatedHoliday>& dated, int month, int day);

// What one target gets today, and why.
struct Choice {
    enum class Kind {
        kOff,       // On/Off Switch not 1: nothing
        kHoliday,   // one of today's holidays (flagged for holidays, and one was left)
        kRotation,  // the next screen of its own rotation
    };
    Kind kind = Kind::kOff;
    std::string title;              // as stored (a rotation slot's 12 characters)
    std::size_t holiday = 0;        // kHoliday: its index in today's list
    std::size_t holidays_left = 0;  // today's holidays not yet handed out when the target's turn came
    int slot = 0;                   // kRotation: the slot it lands on, its Last Copied from now on
    int last_copied = 0;            // Last Copied as it was before
};
using Choices = std::array<Choice, kTargetCount>;

// Hands today's holidays out to the flagged active targets, the last holiday to the lowest
// target, and runs the rotation of every other active target (Last Copied advances in
// `targets`). A sequential target whose Last Copied is negative or past its screens starts over
// at slot 1.
Choices ChooseScreens(Targets& targets, const TodayList& today, RandomSequence& random);

// The slots a Random target may land on tonight, given the record before the choice: every
// filled-in count of slots but the one it showed last (slot 1 when it has none or one).
std::vector<int> RandomSlots(const TargetRecord& target);

}  // namespace orb::swapper
