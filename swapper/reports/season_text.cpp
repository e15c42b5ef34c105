#include "swapper/reports/season_text.h"

#include "swapper/command_line.h"
#include "swapper/run/apply_plan.h"

namespace orb::swapper {

std::string SeasonSpan(const DatedHoliday& season) {
    return DateText({season.year, season.month, season.day}) + " to " + DateText(LastDay(season));
}

std::string CameFirst(const std::vector<TodayHoliday>& today, std::size_t left) {
    // Handed out from the end of the list: the holidays after `left` went first, the last first.
    std::vector<std::string> names;
    for (std::size_t k = today.size(); k-- > left + 1;)
        if (today[k].target != 0)
            names.push_back(HolidayName(today[k].holiday) + (today[k].holiday.days > 1 ? " (a season)" : ""));
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

}  // namespace orb::swapper
