#include "swapper/choose_screens.h"

#include "common/failure.h"

namespace orb::swapper {

TodayList CollectToday(const std::vector<DatedHoliday>& dated, int month, int day) {
    TodayList today;
    for (const DatedHoliday& h : dated) {
        if (h.month != month || h.day != day || h.on_off != 0) continue;
        if (today.size() == kMaxToday)
            throw Failure::Overflow(kHolidaysFile, "record " + std::to_string(h.record_number) +
                                                       " is an 11th holiday on today's date; at most 10 "
                                                       "fit, one for each target");
        today.push_back(h.screen_title);
    }
    return today;
}

std::uint32_t RandomSeed(int seconds_since_midnight, int month) {
    return static_cast<std::uint32_t>(seconds_since_midnight + month);
}

namespace {

int ScreenCount(const TargetRecord& target) {
    int n = 0;
    for (const std::string& screen : target.swap_screens)
        if (!Trim(screen).empty()) ++n;
    return n;
}

// Advances the target's rotation and returns the slot it lands on (1-based).
int NextRotationSlot(TargetRecord& target, RandomSequence& random) {
    int n = ScreenCount(target);
    if (target.sequence_type == 0) {
        int r = RandomInt(random, 1, n);
        while (n > 1 && r == target.last_copied) r = RandomInt(random, 1, n);
        target.last_copied = static_cast<std::int16_t>(r);
    } else {
        // A negative Last Copied (a damaged SWAP.DAT) starts the rotation over, as one past the end does.
        int next = target.last_copied < 0 ? n + 1 : target.last_copied + 1;
        // With 3 screens, Last Copied 3 gives 4, which is past the end and becomes 1; -1 is turned
        // into 4 above and also becomes 1. With no screens the result is 1 too, so the slot is
        // never 0.
        target.last_copied = static_cast<std::int16_t>(next > n ? 1 : next);
    }
    return target.last_copied;
}

}  // namespace

Chosen ChooseScreens(Targets& targets, TodayList today, RandomSequence& random) {
    Chosen chosen;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        TargetRecord& target = targets[t];
        if (target.on_off != 1) continue;
        if (target.flagged == 1 && !today.empty()) {
            chosen[t] = Trim(today.back());
            today.pop_back();
            continue;
        }
        int slot = NextRotationSlot(target, random);
        CheckIndex(slot, TargetRecord::kScreens);
        chosen[t] = target.swap_screens[static_cast<std::size_t>(slot - 1)];
    }
    return chosen;
}

Chosen ChooseForDay(Targets& targets, const std::vector<HolidayRecord>* holidays, Date today,
                    int seconds_since_midnight) {
    TodayList list;
    if (holidays != nullptr) {
        DatedLists dated = DateHolidays(today.year, *holidays);
        list = CollectToday(dated.dated, today.month, today.day);
    }
    RandomSequence random(RandomSeed(seconds_since_midnight, today.month));
    return ChooseScreens(targets, std::move(list), random);
}

}  // namespace orb::swapper
