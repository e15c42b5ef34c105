#include "config/target_editor.h"

#include <array>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "config/file_failure_notice.h"
#include "config/mouse_cursor.h"
#include "config/swap_screen_editor.h"
#include "ui/choose_box.h"
#include "ui/edit_field.h"
#include "ui/popup_menu.h"

namespace orb::config {
namespace {

constexpr std::size_t kListWidth = 23;
constexpr std::size_t kFormWidth = 30;
constexpr int kEditAttr = 15 + 3 * 16;

enum ListItem { kListSeparator = 11, kListOk = 12, kListCancel = 13 };
enum FormItem {
    kName = 1,
    kSwitch = 2,
    kFlagged = 3,
    kSequence = 4,
    kLastCopied = 5,
    kScreens = 6,
    kDone = 8
};

// BASIC's STR$: a blank in place of the sign of a number that is not negative.
std::string NumberText(int value) {
    return (value >= 0 ? " " : "") + std::to_string(value);
}

std::string OnOff(int value) {
    return value != 0 ? " On " : " Off ";
}

std::int16_t Toggled(std::int16_t value) {
    return value == 0 ? 1 : 0;
}

// A missing or empty SWAP.DAT is replaced at once by ten blank records.
void LoadOrCreate(ProgramState& state) {
    const auto file = state.File(kTargetsFile);
    if (FileExists(file)) {
        state.targets = LoadTargets(file);
        return;
    }
    for (TargetRecord& target : state.targets) {
        TargetRecord blank = TargetRecord::Blank();
        blank.unused = target.unused;  // the bytes before the first screen are not the editor's
        target = blank;
    }
    SaveTargets(state.targets, file);
}

// Writes SWAP.DAT; false (with the reason shown) when it could not be written, so that the
// changes stay in the table for another try.
bool Save(ProgramState& state) {
    try {
        SaveTargets(state.targets, state.File(kTargetsFile));
        return true;
    } catch (const Failure& failure) {
        FileFailureNotice(state, std::string(" ") + kTargetsFile + " could not be saved:", failure);
        return false;
    }
}

std::array<std::string, 8> FormItems(const TargetRecord& target) {
    std::array<std::string, 8> items = {
        " Target File Name: " + Trim(target.target_name),
        " On/Off Switch: " + OnOff(target.on_off),
        " Flagged for Holiday: " + OnOff(target.flagged),
        std::string(" Sequence Type: ") + (target.sequence_type != 0 ? " Sequential" : " Random "),
        " Last Copied: " + NumberText(target.last_copied),
        std::string(" Swap Screens: ") + " " + static_cast<char>(31) + " ",
        std::string(kFormWidth, static_cast<char>(196)),
        std::string(12, ' ') + "Done",
    };
    for (std::string& item : items) item = PadRight(item, kFormWidth);
    return items;
}

void EditName(ProgramState& state, TargetRecord& target) {
    ui::Console& console = state.console;
    ui::OpenWindow(console, 8, 22, 11, 57, kEditAttr, 5, 1);
    ui::PrintAt(console.page(), " Enter TargetFile Title (max 8) ", 9, 24, kEditAttr);
    ShowMouse(state);
    // The name is part of a file name on a case-sensitive disk: offered in its own case.
    std::string text = Trim(target.target_name);
    ui::FieldResult edit = ui::GetField(console, 10, 25, static_cast<int>(width::kTargetName), "x", 176, 11,
                                        1, 14, 1, 0, 1, 1, state.mouse_present, 1, text);
    target.target_name = PadRight(edit.result, width::kTargetName);
    HideMouse(state);
    ui::CloseWindow(console);
}

void TargetForm(ProgramState& state, int n) {
    TargetRecord& target = state.targets[static_cast<std::size_t>(n - 1)];
    int first = 1;
    bool rebuild = true;
    std::string title;
    std::array<std::string, 8> items;
    for (;;) {
        if (rebuild) {
            title = TargetTitle(n);
            items = FormItems(target);
            rebuild = false;
        }
        ShowMouse(state);
        int choice = ui::PopUpMenu(state.console, title, 5, 26, items, 10, 1, 1, 3, 14, 1,
                                   state.mouse_present, 1, first);
        HideMouse(state);
        first = choice;
        switch (choice) {
            case kName:
                EditName(state, target);
                break;
            case kSwitch:
                target.on_off = Toggled(target.on_off);
                break;
            case kFlagged:
                target.flagged = Toggled(target.flagged);
                break;
            case kSequence:
                target.sequence_type = Toggled(target.sequence_type);
                break;
            case kScreens:
                SwapScreenEditor(state, n);
                break;
            case kDone:
                return;
            default:
                continue;  // ESC, Last Copied and the separator change nothing
        }
        rebuild = true;
    }
}

// True to go ahead; ESC counts as OK.
bool Confirm(ProgramState& state, const std::string& line1) {
    ShowMouse(state);
    return ui::ChooseBox(state.console, 5, 24, line1, " Are you sure? ", "< OK >", "< CANCEL >", 3, 3, 13, 4,
                         14, 9, 1, state.mouse_present, 1) != 2;
}

}  // namespace

void TargetEditor(ProgramState& state) {
    LoadOrCreate(state);

    std::array<std::string, 13> items;
    for (int n = 1; n <= kTargetCount; ++n)
        items[n - 1] = PadRight(" Target File #" + std::to_string(n), kListWidth);
    items[kListSeparator - 1] = std::string(kListWidth, static_cast<char>(196));
    items[kListOk - 1] = std::string(10, ' ') + "OK" + std::string(11, ' ');
    items[kListCancel - 1] = std::string(8, ' ') + "CANCEL" + std::string(9, ' ');

    std::string title = " Edit Target File Data ";
    int first = 1;
    for (;;) {
        ShowMouse(state);
        int choice = ui::PopUpMenu(state.console, title, 5, 26, items, 10, 1, 12, 7, 14, 1,
                                   state.mouse_present, 1, first);
        HideMouse(state);
        first = choice;
        if (choice >= 1 && choice <= kTargetCount) {
            TargetForm(state, choice);
        } else if (choice == kListOk) {
            if (Confirm(state, " Saving New Data ") && Save(state)) {
                HideMouse(state);
                return;
            }
        } else if (choice == kListCancel) {
            // What was changed stays in the table unused: the next visit reads SWAP.DAT again.
            if (Confirm(state, " Exiting Without Saving ")) {
                HideMouse(state);
                return;
            }
        }
        // 0 (ESC) and the separator show the list again.
    }
}

}  // namespace orb::config
