#include "config/holiday_choosers.h"

#include <array>
#include <span>

#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/mouse_cursor.h"
#include "ui/edit_field.h"
#include "config/widget_calls.h"
#include "ui/popup_menu.h"

namespace orb::config {
namespace {

int Chooser(ProgramState& state, const char* title, std::span<const std::string> items, int start = 1) {
    std::string heading = title;
    ShowMouse(state);
    int choice = ui::PopUpMenu(state.console, heading, 5, 20, items, 10, 1, 1, 3, 14, 1, state.mouse_present,
                               1, start);
    HideMouse(state);
    return choice;
}

// The entry window shared by the name, title, day and shift prompts.
std::string EntryWindow(ProgramState& state, const std::string& prompt, int max_len, const char* field_type,
                        std::string text) {
    ui::Console& console = state.console;
    ui::OpenWindow(console, 8, 22, 11, 57, 63, 5, 1);
    ui::PrintAt(console.page(), prompt, 9, 24, 63);
    ShowMouse(state);
    ui::FieldResult field = ui::GetField(console, 10, 25, max_len, field_type, 176, 11, 1, 14, 1, 0, 1, 1,
                                         state.mouse_present, 1, text);
    HideMouse(state);
    ui::CloseWindow(console);
    return field.result;
}

}  // namespace

int ChooseDay(ProgramState& state) {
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
    text = EntryWindow(state, " Enter Holiday Name (max 30) ", 30, "x", text);
}

void EnterScreenTitle(ProgramState& state, std::string& text) {
    text = EntryWindow(state, " Enter Screen Title (max 12) ", 12, "x", text);
}

int DayPrompt(ProgramState& state, int limit, const std::string& initial) {
    // A month outside 1-12 has no length; asking for a day up to 0 could never end.
    if (limit < 1) limit = 31;
    const std::string prompt = " Enter Day (Cannot Exceed " + std::to_string(limit) + ") ";
    for (;;) {
        int day = TextValue(EntryWindow(state, prompt, 2, "I", initial));
        if (day >= 1 && day <= limit) return day;
    }
}

int ShiftPrompt(ProgramState& state, const std::string& initial) {
    return TextValue(EntryWindow(state, " Enter Shift (if it applies) ", 3, "W", initial));
}

void LockedNotice(ProgramState& state) {
    Notice(state, " This holiday is Internal or Locked   ", " by author and it CANNOT be modified! ");
}

}  // namespace orb::config
