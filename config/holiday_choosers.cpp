#include "config/holiday_choosers.h"

#include <array>
#include <span>
#include <utility>

#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

// The result is the 1-based place of the item in `items`, so the order of each list below is part
// of its meaning; `start` is the item the bar begins on.
int Chooser(ProgramState& state, const char* title, std::span<const std::string> items, int start = 1) {
    std::string heading = title;
    return Menu(state, look::kCyanBarMenu, heading, 5, 20, items, start);
}

// The entry window of the name, title, day and shift prompts.
std::string Prompt(ProgramState& state, const std::string& prompt, int max_len, const char* field_type,
                   std::string text) {
    return EntryWindow(state, prompt, 57, max_len, field_type, std::move(text));
}

}  // namespace

int ChooseDay(ProgramState& state) {
    // The week begins on Friday because the place in this list is what a Variable holiday stores
    // as its weekday: Sunday is 3, and kWeekdayNames in the form reads it back in the same order.
    static const std::array<std::string, 7> kItems = {" Friday    ", " Saturday  ", " Sunday    ",
                                                      " Monday    ", " Tuesday   ", " Wednesday ",
                                                      " Thursday  "};
    return Chooser(state, "  Choose Day  ", kItems);
}

int ChooseMonth(ProgramState& state) {
    static const std::array<std::string, 12> kItems = {
        " January   ", " February  ", " March     ", " April     ", " May       ", " June      ",
        " July      ", " August    ", " September ", " October   ", " November  ", " December  "};
    return Chooser(state, " Choose Month ", kItems);
}

int ChooseWeek(ProgramState& state) {
    static const std::array<std::string, 5> kItems = {"  1st Week  ", "  2nd Week  ", "  3rd Week  ",
                                                      "  4th Week  ", "  Last Week "};
    return Chooser(state, "  Choose Week  ", kItems);
}

int ChooseAuthorLock(ProgramState& state) {
    static const std::array<std::string, 2> kItems = {"      Locked       ", "      Unlocked     "};
    // The bar begins on item 2, Unlocked.
    return Chooser(state, " Author Lock ", kItems, 2);
}

int ChooseOnOff(ProgramState& state) {
    static const std::array<std::string, 2> kItems = {"    On      ", "    Off     "};
    return Chooser(state, " On/Off Switch ", kItems);
}

int ChooseHolidayType(ProgramState& state) {
    static const std::array<std::string, 2> kItems = {"      Constant      ", "      Variable      "};
    return Chooser(state, " Choose Holiday Type ", kItems);
}

void EnterHolidayName(ProgramState& state, std::string& text) {
    text = Prompt(state, " Enter Holiday Name (max 30) ", 30, "x", text);
}

void EnterScreenTitle(ProgramState& state, std::string& text) {
    text = Prompt(state, " Enter Screen Title (max 12) ", 12, "x", text);
}

int DayPrompt(ProgramState& state, int limit, const std::string& initial) {
    // A month outside 1-12 has no length; asking for a day up to 0 could never end.
    if (limit < 1) limit = 31;
    const std::string prompt = " Enter Day (Cannot Exceed " + std::to_string(limit) + ") ";
    for (;;) {
        // Each round starts from `initial` again, not from the refused entry: with a limit of 30,
        // "31" is turned down and the window reopens with the first text.
        int day = TextValue(Prompt(state, prompt, 2, "I", initial));
        if (day >= 1 && day <= limit) return day;
    }
}

int DaysPrompt(ProgramState& state, const std::string& initial) {
    for (;;) {
        int days = TextValue(Prompt(state, " Enter Days It Lasts (1-365) ", 3, "I", initial));
        if (days >= 1 && days <= kMaxSeasonDays) return days;
    }
}

std::int16_t WeekForDays(int days) { return static_cast<std::int16_t>(days >= 2 ? days : 0); }

int ShiftPrompt(ProgramState& state, const std::string& initial) {
    // The value is not checked further; three characters hold at most -99 to 999.
    return TextValue(Prompt(state, " Enter Shift (if it applies) ", 3, "W", initial));
}

void LockedNotice(ProgramState& state) {
    Notice(state, " This holiday is Internal or Locked   ", " by author and it CANNOT be modified! ");
}

}  // namespace orb::config
