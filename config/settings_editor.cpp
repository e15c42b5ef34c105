#include "config/settings_editor.h"

#include <array>
#include <string>

#include "common/data_files.h"
#include "common/failure.h"
#include "common/utilities.h"
#include "config/file_failure_notice.h"
#include "config/settings_form.h"
#include "config/widget_calls.h"

namespace orb::config {
namespace {

// Menu positions counted from 1; the items before these are the text settings, in table order.
// Arrays are indexed with the position minus 1.
enum Item { kGraphicSupport = 9, kClearScreen = 10, kSeparator = 11, kCancel = 12, kOk = 13 };

class SettingsSession {
  public:
    explicit SettingsSession(ProgramState& state) : state_(state), record_(state.settings_record) {}

    void Run();

  private:
    void Load();
    Settings ReadStored();
    void ReadStoredPackage();
    void ApplyDefaults();
    void BuildItems();
    void EditText(int item);
    void ChoosePackage(bool& rebuild);
    bool Save();

    ProgramState& state_;
    Settings& record_;
    // Trimmed text of each setting; an empty one makes ApplyDefaults fill in the default.
    std::array<std::string, kTextSettings> working_;
    // "Yes" or "No"; empty only after a load without a settings file, until ApplyDefaults sets
    // "No".
    std::string graphic_text_;
    std::array<std::string, kFormItems> items_;
};

// A file cut short by a hand edit is named, and its fields are offered as far as they go, so that
// the user can set them right and save a whole record.
Settings SettingsSession::ReadStored() {
    const StoredSettings stored = ReadSettingsAsFarAsStored(state_.File(kSettingsFile));
    if (stored.length < Settings::kSize) {
        std::string line1(1, ' ');
        line1 += kSettingsFile;
        line1 += " is " + std::to_string(stored.length) + " bytes; its record is " +
                 std::to_string(Settings::kSize) + ". ";
        Notice(state_, PadRight(line1, 45), PadRight(" Check every field, then save it whole.", 45));
    }
    return stored.record;
}

void SettingsSession::Load() {
    if (FileExists(state_.File(kSettingsFile))) {
        record_ = ReadStored();
        PathsInCp437(record_, state_.dir);
        for (int i = 0; i < kTextSettings; ++i) working_[i] = WorkingValue(TextSettings()[i], record_);
        if (record_.graphic_support == 1) {
            graphic_text_ = "Yes";
        } else {
            graphic_text_ = "No";
            record_.graphic_support = 0;
        }
    } else {
        // Without a file every visit starts from the same blank record, whatever an unsaved
        // visit before left in it.
        record_ = Settings::Blank();
        working_.fill("");
        graphic_text_.clear();
    }
}

// A package chosen in this visit and not saved gives way to the stored one.
void SettingsSession::ReadStoredPackage() {
    int value = 2;
    if (FileExists(state_.File(kBbsTypeFile))) value = ReadBbsType(state_.File(kBbsTypeFile));
    // Packages are numbered 1 to 6; a stored 7, like a missing file, gives 2.
    state_.bbs_type = (value < 1 || value > 6) ? 2 : value;
}

// Sets the working text and the record field together so that they agree. It runs before every
// rebuild, so a setting the user has blanked gets its default back at once; one without a default,
// such as the archive file, stays blank.
void SettingsSession::ApplyDefaults() {
    for (int i = 0; i < kTextSettings; ++i) {
        const TextSetting& setting = TextSettings()[i];
        if (!working_[i].empty() || setting.default_value == nullptr) continue;
        working_[i] = setting.default_value;
        record_.*setting.field = PadRight(setting.default_value, setting.width);
    }
    if (graphic_text_.empty()) {
        graphic_text_ = "No";
        record_.graphic_support = 0;
    }
}

// Needs ApplyDefaults to have run, as it shows the fields of the record. It also changes the
// record: proper-case names are written back in the form shown.
void SettingsSession::BuildItems() {
    for (int i = 0; i < kTextSettings; ++i) {
        const TextSetting& setting = TextSettings()[i];
        std::string& field = record_.*setting.field;
        std::string shown;
        if (setting.shown == ShownCase::kProper) {
            field = PadRight(ProperCase(field), setting.width);  // names are stored as shown
            shown = field;
        } else if (setting.shown == ShownCase::kUpper) {
            shown = ToUpper(PadRight(field, setting.width));  // types are stored as typed
        } else {
            shown = PadRight(field, setting.width);
        }
        items_[i] = PadRight(setting.label + shown + " ", kFormItemWidth);
    }
    items_[kGraphicSupport - 1] = PadRight(" Graphic Support: " + graphic_text_ + " ", kFormItemWidth);
    items_[kClearScreen - 1] =
        PadRight(" Clear Screen Type: " + ClearScreenText(state_.bbs_type) + " ", kFormItemWidth);
    items_[kSeparator - 1] = std::string(kFormItemWidth, static_cast<char>(196));
    // Both button lines come to 45 characters: 19 + 6 + 20 here and 21 + 2 + 22 for OK.
    items_[kCancel - 1] = std::string(19, ' ') + "CANCEL" + std::string(20, ' ');
    items_[kOk - 1] = std::string(21, ' ') + "OK" + std::string(22, ' ');
}

void SettingsSession::EditText(int item) {
    const TextSetting& setting = TextSettings()[item - 1];
    const std::string entered = EntryWindow(state_, setting.prompt, setting.window_right,
                                            static_cast<int>(setting.width), "x", working_[item - 1]);
    // ESC does not undo: what was typed is kept, whatever key ended the edit.
    record_.*setting.field = PadRight(entered, setting.width);
    working_[item - 1] = WorkingValue(setting, record_);
}

void SettingsSession::ChoosePackage(bool& rebuild) {
    std::string title = " Choose BBS Package ";
    int choice = Menu(state_, look::kGreenBarMenu, title, 5, 30, PackageItems(), state_.bbs_type);
    rebuild = choice >= 1 && choice <= 6;
    if (rebuild) state_.bbs_type = choice;
}

// Writes ORBENT.INI and BBSTYPE.DAT; false (with the reason shown) when one could not be
// written, so that the form and what was typed into it stay for another try.
bool SettingsSession::Save() {
    // Names the file being written, for the message in the handler. If the second write fails,
    // ORBENT.INI has already been written and the notice names BBSTYPE.DAT.
    const char* file = kSettingsFile;
    try {
        WriteSettings(record_, state_.File(kSettingsFile));
        file = kBbsTypeFile;
        WriteBbsType(static_cast<std::int16_t>(state_.bbs_type), state_.File(kBbsTypeFile));
        return true;
    } catch (const Failure& failure) {
        FileFailureNotice(state_, std::string(" ") + file + " could not be saved:", failure);
        return false;
    }
}

void SettingsSession::Run() {
    std::string title = " Configure ORBENT.INI ";
    int first = 1;
    Load();
    bool reread_package = true;
    bool rebuild = true;
    for (;;) {
        if (reread_package) ReadStoredPackage();
        if (rebuild) {
            ApplyDefaults();
            BuildItems();
        }
        reread_package = rebuild = false;

        int choice = Menu(state_, look::kRedBarMenu, title, 5, 18, items_, first);
        first = choice;

        if (choice >= 1 && choice <= kTextSettings) {
            EditText(choice);
            reread_package = rebuild = true;
        } else if (choice == kGraphicSupport) {
            record_.graphic_support = record_.graphic_support == 0 ? 1 : 0;
            graphic_text_ = record_.graphic_support == 1 ? "Yes" : "No";
            reread_package = rebuild = true;
        } else if (choice == kClearScreen) {
            ChoosePackage(rebuild);
        } else if (choice == kCancel) {
            if (Confirm(state_, " Exiting Without Saving ")) break;
        } else if (choice == kOk) {
            if (Confirm(state_, " Saving New Data ") && Save()) break;
        }
        // 0 (ESC) and the separator show the form again unchanged.
    }
}

}  // namespace

void SettingsEditor(ProgramState& state) {
    SettingsSession session(state);
    session.Run();
}

}  // namespace orb::config
