/*
 * Shows the ready-made display lines in a list window with a key help beside it, and hands back
 * the row picked. It reads the shared tables and changes nothing in them, so callers must have the
 * lines up to date first.
 */
#include "config/holiday_list.h"

#include <span>

#include "config/holiday_rows.h"
#include "config/holiday_tables.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

void HelpPanel(ProgramState& state) {
    ui::Console& console = state.console;
    ui::OpenWindow(console, 5, 2, 16, 13, 27, 2, 1);
    struct Piece {
        const char* text;
        int row, col, fg;
    };
    static constexpr Piece kPieces[] = {
        {"ESC", 6, 3, 13},         {"Exits", 7, 3, 14},     {"Enter", 9, 3, 13},
        {"Selects", 10, 3, 14},    {"Home End", 12, 3, 13}, {"PgUp PgDn", 13, 3, 13},
        {"\x18 \x19 ", 14, 3, 13}, {"Moves", 14, 7, 14},    {"the Cursor", 15, 3, 14},
    };
    // Background 1 times 16 plus the foreground: key names get 16 + 13 = 29, their explanations 16
    // + 14 = 30.
    for (const Piece& p : kPieces) ui::PrintAt(console.page(), p.text, p.row, p.col, 16 + p.fg);
}

void EmptyListNotice(ProgramState& state) {
    Notice(state, " No holiday has a date this year, so ", " there is nothing to list yet.       ");
}

}  // namespace

int ShowHolidayList(ProgramState& state, const std::string& title) {
    HolidayTables& t = state.holiday;
    // Tested before the help panel opens, as this return does not close it.
    if (t.dated_count < 1) {
        EmptyListNotice(state);
        return 0;
    }
    HelpPanel(state);
    std::string heading = title;
    // The span skips slot 0, so the choice is directly a list row.
    int choice = List(state, look::kHolidayList, heading, 5, 20, 12,
                      std::span<const std::string>(t.list_lines.data() + 1, t.dated_count));
    ui::CloseWindow(state.console);
    return choice;
}

}  // namespace orb::config
