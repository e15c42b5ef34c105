// How the reports speak of seasons: their span, and the holidays that took the flagged targets
// before one of them on a day it got none.
#pragma once

#include <string>
#include <vector>

#include "common/calendar.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

// "2026-12-01 to 2026-12-23": a season's first and last day.
std::string SeasonSpan(const DatedHoliday& season);

// Of a day's holidays in hand-out order (plan.h's today_holidays, each with the target it went
// to), those that took a target before holiday `left`, which got none: "Hanukkah",
// "Christmas Day and Santa", "Christmas Day, Santa and Advent week (a season)". Code page 437.
std::string CameFirst(const std::vector<TodayHoliday>& today, std::size_t left);

}  // namespace orb::swapper
