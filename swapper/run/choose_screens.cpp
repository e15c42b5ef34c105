#include "swapper/run/choose_screens.h"

#include <algorithm>

#include "common/failure.h"

namespace orb::swapper {

std::vector<DatedHoliday> HolidaysOn(const std::vector<DatedHoliday>& dated, int month, int day) {
    std::vector<DatedHoliday> today;  // the seasons first, then the one-day holidays
    std::size_t one_day = 0;
    for (const DatedHoliday& h : dated) {
        if (h.on_off != 0 || !FallsOn(h, month, day)) continue;
        if (h.days > 1) {
            today.insert(today.end() - static_cast<std::ptrdiff_t>(one_day), h);
            continue;
        }
        if (one_day == kMaxToday)
            throw Failure::Overflow(kHolidaysFile, "record " + std::to_string(h.record_number) +
                                                       " is an 11th holiday on today's date; at most 10 "
                                                       "fit, one for each target");
        today.push_back(h);
        ++one_day;
    }
    // Handed out from the end: the shorter season before the longer, equal ones in dated order.
    std::stable_sort(today.begin(), today.end() - static_cast<std::ptrdiff_t>(one_day),
                     [](const DatedHoliday& a, const DatedHoliday& b) { return a.days > b.days; });
    return today;
}

TodayList CollectToday(const std::vector<DatedHoliday>& dated, int month, int day) {
    TodayList titles;
    for (const DatedHoliday& h : HolidaysOn(dated, month, day)) titles.push_back(h.screen_title);
    return titles;
}

namespace {

int ScreenCount(const TargetRecord& target) {
    int n = 0;
    for (const std::string& screen : target.swap_screens)
        if (screen.find_first_not_of(' ') != std::string::npos) ++n;  // not blank once trimmed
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
        target.last_copied = static_cast<std::int16_t>(next > n ? 1 : next);
    }
    return target.last_copied;
}

}  // namespace

Choices ChooseScreens(Targets& targets, const TodayList& today, RandomSequence& random) {
    Choices choices;
    std::size_t left = today.size();
    for (std::size_t t = 0; t < targets.size(); ++t) {
        TargetRecord& target = targets[t];
        Choice& choice = choices[t];
        choice.last_copied = target.last_copied;
        choice.holidays_left = left;
        if (target.on_off != 1) continue;
        if (target.flagged == 1 && left > 0) {
            choice.kind = Choice::Kind::kHoliday;
            choice.holiday = --left;
            choice.title = Trim(today[choice.holiday]);
            continue;
        }
        int slot = NextRotationSlot(target, random);
        CheckIndex(slot, TargetRecord::kScreens);
        choice.kind = Choice::Kind::kRotation;
        choice.slot = slot;
        choice.title = target.swap_screens[static_cast<std::size_t>(slot - 1)];
    }
    return choices;
}

std::vector<int> RandomSlots(const TargetRecord& target) {
    const int n = ScreenCount(target);
    std::vector<int> slots;
    for (int slot = 1; slot <= std::max(n, 1); ++slot)
        if (n <= 1 || slot != target.last_copied) slots.push_back(slot);
    return slots;
}

}  // namespace orb::swapper
