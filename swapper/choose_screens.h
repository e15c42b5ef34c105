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

// Screen titles of today's holidays, 12 characters as stored, in dated-list order.
using TodayList = std::vector<std::string>;

// One title per target; blank for a target that is off.
using Chosen = std::array<std::string, kTargetCount>;

// The holidays of `dated` that fall on (month, day) and are on. An eleventh is failure 9.
TodayList CollectToday(const std::vector<DatedHoliday>& dated, int month, int day);

// The seed of one run: the time of day in whole seconds since midnight plus today's month.
std::uint32_t RandomSeed(int seconds_since_midnight, int month);

// Hands today's holidays out to the flagged active targets, the last holiday to the lowest
// target, and runs the rotation of every other active target (Last Copied advances in
// `targets`). A sequential target whose Last Copied is negative or past its screens starts over
// at slot 1.
Chosen ChooseScreens(Targets& targets, TodayList today, RandomSequence& random);

// The whole choice for a date: with `holidays` (the database, when any target is flagged) dated
// for the year and today's collected; the random sequence seeded from the time of day.
Chosen ChooseForDay(Targets& targets, const std::vector<HolidayRecord>* holidays, Date today,
                    int seconds_since_midnight);

}  // namespace orb::swapper
