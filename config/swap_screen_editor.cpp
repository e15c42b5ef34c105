#include "config/swap_screen_editor.h"

#include <algorithm>

#include "common/utilities.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

constexpr int kScreens = TargetRecord::kScreens;
constexpr std::size_t kEntryWidth = 30;
constexpr std::size_t kNumberWidth = 4;
constexpr int kPanelAttr = 11 + 1 * 16;
constexpr int kPromptAttr = 15 + 7 * 16;

void DrawKeyPanel(ui::Console& console) {
    ui::OpenWindow(console, 5, 2, 18, 13, kPanelAttr, 2, 1);
    struct Line {
        int row, col, fg;
        std::string text;
    };
    const Line lines[] = {
        {6, 3, 13, "ESC"},
        {7, 3, 14, "Exits"},
        {9, 3, 13, "Enter &"},
        {10, 3, 13, "Space"},
        {11, 3, 14, "Selects"},
        {13, 3, 12, "Tab"},
        {14, 3, 13, "Home End"},
        {15, 3, 13, "PgUp PgDn"},
        {16, 3, 13, std::string{static_cast<char>(24), ' ', static_cast<char>(25)}},
        {16, 7, 14, "Moves"},
        {17, 3, 14, "the Cursor"},
    };
    for (const Line& line : lines)
        ui::PrintAt(console.page(), line.text, line.row, line.col, 1 * 16 + line.fg);
}

// " 1  SCREEN.BBS": the number column of four, then the text, all filled to 30.
std::string Entry(int s, const std::string& text) {
    std::string number(1, ' ');
    number += std::to_string(s);
    return PadRight(PadRight(number, kNumberWidth) + text, kEntryWidth);
}

std::string EditScreen(ProgramState& state, int s, const std::string& text) {
    ui::Console& console = state.console;
    ui::OpenWindow(console, 6, 22, 9, 57, kPromptAttr, 5, 1);
    ui::PrintAt(console.page(), " Please Enter Swap Screen # " + std::to_string(s) + " ", 6, 25, kPromptAttr);
    std::string entered =
        Field(state, look::kSwapScreenField, 8, 25, static_cast<int>(width::kScreenTitle), "x", text);
    ui::CloseWindow(console);
    return entered;
}

}  // namespace

std::string TargetTitle(int target) {
    return " Target File # " + std::to_string(target) + " ";
}

void PackScreens(ScreenTexts& texts) {
    // A text rises at most one place in a pass, so as many passes as entries close any gap. With
    // "", "A", "", "B" the first pass gives "A", "", "B", "" and the second "A", "B", "", "".
    for (int pass = 0; pass < kScreens; ++pass)
        for (int s = 0; s + 1 < kScreens; ++s)
            if (texts[s].empty()) std::swap(texts[s], texts[s + 1]);
}

void SwapScreenEditor(ProgramState& state, int target) {
    TargetRecord& record = state.targets[static_cast<std::size_t>(target - 1)];
    ui::Console& console = state.console;
    DrawKeyPanel(console);

    const std::string title = TargetTitle(target);
    ScreenTexts texts;
    for (int s = 0; s < kScreens; ++s) texts[s] = Trim(record.swap_screens[s]);
    std::array<int, kScreens> tags{};

    for (;;) {
        std::array<std::string, kScreens> entries;
        for (int s = 0; s < kScreens; ++s) entries[s] = Entry(s + 1, texts[s]);

        int tagged = TagList(state, look::kSwapScreenList, title, 5, 26, 10, entries, tags);
        for (int s = 0; s < kScreens; ++s) texts[s] = Trim(entries[s].substr(kNumberWidth));

        if (tagged == 0) {
            // An all-empty list leaves the target's screens as they were.
            bool any =
                std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
            if (any)
                for (int s = 0; s < kScreens; ++s)
                    record.swap_screens[s] = PadRight(texts[s], width::kScreenTitle);
            ui::CloseWindow(console);  // the key panel
            return;
        }

        for (int s = 0; s < kScreens; ++s) {
            if (tags[s] != 1) continue;
            texts[s] = Trim(EditScreen(state, s + 1, texts[s]));
            // Cleared because the same array goes into the next TagList call.
            tags[s] = 0;
        }
        // Packing waits until the marked screens are all edited, since tags go by position: with 1
        // and 3 marked, emptying 1 and packing at once would move text 3 to place 2 before its
        // turn.
        PackScreens(texts);
    }
}

}  // namespace orb::config
