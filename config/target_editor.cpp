#include "config/target_editor.h"

#include <sys/stat.h>

#include <array>
#include <optional>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/run_lock.h"
#include "common/utilities.h"
#include "config/file_failure_notice.h"
#include "config/swap_screen_editor.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

constexpr std::size_t kListWidth = 23;
constexpr std::size_t kFormWidth = 30;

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
    std::string text = value >= 0 ? " " : "";
    text += std::to_string(value);
    return text;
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

// The Last Copied words are the nightly runs': the ones SWAP.DAT holds now go back, not those
// read when the editor opened, so an editor left open overnight undoes no night's step.
void TakeStoredLastCopied(ProgramState& state) {
    const auto file = state.File(kTargetsFile);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return;  // gone meanwhile: the table's words are all there is
    const Targets stored = LoadTargets(file);
    for (std::size_t t = 0; t < state.targets.size(); ++t)
        state.targets[t].last_copied = stored[t].last_copied;
}

// Writes SWAP.DAT under the run lock; false when it was not written (another try offered while a
// run holds the lock, or the reason shown), so that the changes stay in the table.
bool Save(ProgramState& state) {
    for (;;) {
        try {
            std::optional<RunLock> lock = RunLock::Take(state.dir, state.run_lock_wait);
            if (!lock) {
                if (Choose(state, look::kBlueQuestion, 8, 20, " A nightly run is using SWAP.DAT now. ",
                           " RETRY to save when it is done.       ", "< RETRY >", "< CANCEL >") == 1)
                    continue;
                return false;
            }
            TakeStoredLastCopied(state);
            SaveTargets(state.targets, state.File(kTargetsFile));
            return true;
        } catch (const Failure& failure) {
            FileFailureNotice(state, std::string(" ") + kTargetsFile + " could not be saved:", failure);
            return false;
        }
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
    // The name is part of a file name on a case-sensitive disk: offered in its own case.
    const std::string name = EntryWindow(state, " Enter TargetFile Title (max 8) ", 57,
                                         static_cast<int>(width::kTargetName), "x", Trim(target.target_name));
    target.target_name = PadRight(name, width::kTargetName);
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
        int choice = Menu(state, look::kCyanBarMenu, title, 5, 26, items, first);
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
        int choice = Menu(state, look::kGreyBarMenu, title, 5, 26, items, first);
        first = choice;
        if (choice >= 1 && choice <= kTargetCount) {
            TargetForm(state, choice);
        } else if (choice == kListOk) {
            if (Confirm(state, " Saving New Data ") && Save(state)) return;
        } else if (choice == kListCancel) {
            // What was changed stays in the table unused: the next visit reads SWAP.DAT again.
            if (Confirm(state, " Exiting Without Saving ")) return;
        }
        // 0 (ESC) and the separator show the list again.
    }
}

}  // namespace orb::config
