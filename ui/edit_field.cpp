/*
 * Edits one line of text in place on the text page and returns the result together with what ended
 * the edit. GetField builds an EditField for a single call; Run draws the starting text, then
 * passes events from NextEvent to Act until one ends the edit, and Finish prints the trimmed
 * result. Typed characters go to TypeCharacter, which decides by field type and mode whether and
 * where they go in. The working copy and the cursor position are shared by these steps, and
 * DrawWork brings the page back in line after the text changes.
 */
#include "ui/edit_field.h"

#include <algorithm>

#include "common/utilities.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"

namespace orb::ui {

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAlphanumeric = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789 ";

bool OneOf(std::string_view set, char c) {
    return set.find(c) != std::string_view::npos;
}

// The numeric types take a minus sign only as the first character, and nothing in front of one.
bool SignRuleAllows(const std::string& work, int pos, char c) {
    // With the cursor on a leading minus even overtyping is refused: at position 1 of "-5" a 7 is
    // rejected, so the sign goes away only through Backspace or Del.
    if (pos == 1 && !work.empty() && work[0] == '-') return false;
    return c != '-' || pos == 1;
}

bool IsNumericType(std::string_view type) {
    return type == "W" || type == "w" || type == "F" || type == "f";
}

// Whether the field type lets `c` in at position `pos` of `work`. Keys of the "A" and "X" types
// arrive already in upper case.
bool TypeAccepts(std::string_view type, const std::string& work, int pos, char c) {
    if (type == "I" || type == "i") return OneOf(kDigits, c);
    if (type == "W" || type == "w") return OneOf("0123456789-", c) && SignRuleAllows(work, pos, c);
    if (type == "F" || type == "f") return OneOf("-0123456789.", c) && SignRuleAllows(work, pos, c);
    if (type == "A" || type == "a") return OneOf(kAlphanumeric, c);
    if (type == "B" || type == "b") return OneOf(kLetters, c);
    if (type == "YN" || type == "yn") return OneOf("YyNn", c);
    // "X", "x", no type, and any code the field does not know: every character.
    return true;
}

class EditField {
  public:
    EditField(Console& console, int row, int col, int maxLen, std::string_view type, int fillChar, int fg,
              int bg, int doneFg, int doneBg, int insertMode, int insCursor, int ovrCursor, int enabled,
              int sound)
        : console_(console),
          row_(row),
          col_(col),
          maxLen_(std::max(maxLen, 0)),
          type_(type),
          fill_(static_cast<char>(fillChar)),
          fg_(fg),
          bg_(bg),
          editAttr_(bg * 16 + fg),
          doneAttr_(doneBg * 16 + doneFg),
          insert_(insertMode >= 1),
          insCursor_(insCursor),
          ovrCursor_(ovrCursor),
          enabled_(enabled),
          sound_(sound),
          upperCase_(type == "A" || type == "X") {}

    FieldResult Run(std::string& text) {
        Mouse(mouse_fn::kHideCursor);
        // Drops the releases counted before the field opened, so that an old click does not end
        // the edit at once.
        Mouse(mouse_fn::kReleaseData, 0);
        // The cut must come before the copy: DrawWork and Finish convert maxLen_ minus a length to
        // an unsigned size, which relies on the text never being longer than the field. Later
        // edits touch work_ alone.
        if (static_cast<int>(text.size()) > maxLen_) text.resize(static_cast<std::size_t>(maxLen_));
        work_ = text;
        // "ABC" starts with the cursor at 4. If the field is only 3 wide, that is one cell past
        // its end, where typing is rejected but Backspace works.
        pos_ = Length() + 1;
        // An initial text is shown on blanks; the fill characters appear with the first change.
        TextPage& page = console_.page();
        if (work_.empty()) {
            PrintAt(page, std::string(static_cast<std::size_t>(maxLen_), fill_), row_, col_, editAttr_);
        } else {
            PrintAt(page, std::string(static_cast<std::size_t>(maxLen_), ' '), row_, col_, editAttr_);
            PrintAt(page, work_, row_, col_, editAttr_);
        }
        PlaceCursor();
        console_.SetCursorVisible(true);
        ShapeCursor();

        FieldResult out;
        while (!Act(NextEvent(), out.lastKey)) {
        }
        Finish(out);
        return out;
    }

  private:
    struct Event {
        bool click = false;
        int x = 0, y = 0;
        std::string key;
    };

    MouseRegisters Mouse(int function, int button = 0) {
        return AskMouse(console_, function, button, enabled_);
    }

    int Length() const { return static_cast<int>(work_.size()); }
    void PlaceCursor() { console_.SetCursorPosition(row_, col_ + pos_ - 1); }
    void ShapeCursor() { console_.SetCursorShape(insert_ ? insCursor_ : ovrCursor_, 7); }
    void Reject() { Chirp(console_, sound_); }

    // Waits for a left click or a key; the mouse cursor shows while waiting.
    Event NextEvent() {
        // Show and hide calls are paired because the driver counts them: Run hides, each wait
        // shows and hides again, and Finish shows, so a counter of 0 on entry runs 0, -1, 0, -1,
        // 0.
        Mouse(mouse_fn::kShowCursor);
        Event event;
        for (;;) {
            MouseRegisters release = Mouse(mouse_fn::kReleaseData, 0);
            // Tested before the keyboard, so a click wins over a key waiting at the same time, and
            // that key stays unread. The release of the left button counts, not its press.
            if (release.m2 > 0) {
                event.click = true;
                event.x = release.m3;
                event.y = release.m4;
                break;
            }
            event.key = console_.ReadKey();
            if (upperCase_ && event.key.size() == 1) event.key[0] = ToUpper(event.key[0]);
            if (!event.key.empty()) break;
            console_.Wait();
        }
        Mouse(mouse_fn::kHideCursor);
        return event;
    }

    // Acts on one event; true when it ends the edit, with `lastKey` set.
    bool Act(const Event& event, std::string& lastKey) {
        if (event.click) {
            lastKey =
                std::to_string(PixelToCell(event.y) + 1) + ":" + std::to_string(PixelToCell(event.x) + 1);
            return true;
        }
        const std::string& key = event.key;
        if (key.size() >= 2 && key[0] == '\0')
            return ActOnExtended(static_cast<unsigned char>(key[1]), lastKey);
        char c = key[0];
        switch (c) {
            case key::kBackspace:
                if (!work_.empty() && pos_ > 1) {
                    work_.erase(static_cast<std::size_t>(pos_ - 2), 1);
                    --pos_;
                    DrawWork();
                } else {
                    Reject();
                }
                return false;
            case key::kTab:
            case key::kEnter:
            case key::kEscape:
                lastKey = std::string(1, c);
                return true;
            default:
                TypeCharacter(c);
                return false;
        }
    }

    bool ActOnExtended(int scan, std::string& lastKey) {
        switch (scan) {
            case key::kLeft:
                pos_ = std::max(pos_ - 1, 1);
                PlaceCursor();
                return false;
            case key::kRight:
                if (pos_ <= Length()) ++pos_;
                PlaceCursor();
                return false;
            case key::kIns:
                insert_ = !insert_;
                ShapeCursor();
                return false;
            case key::kDel:
                if (work_.empty()) {
                    Reject();
                    return false;
                }
                // Behind the last character nothing is erased and no chirp sounds, yet the field
                // is redrawn, so the blanks after an initial text turn into fill characters.
                if (pos_ <= Length()) work_.erase(static_cast<std::size_t>(pos_ - 1), 1);
                DrawWork();
                return false;
            case key::kHome:
                pos_ = 1;
                PlaceCursor();
                return false;
            case key::kEnd:
                // In a full field End stops on the last character instead of behind it: with
                // maxLen_ 5, a length of 3 gives 4 and a length of 5 gives 5. The outer max keeps
                // pos_ at 1 when maxLen_ is 0.
                pos_ = std::max(std::min(Length() + 1, maxLen_), 1);
                PlaceCursor();
                return false;
            case key::kUnmapped:
                Reject();
                return false;
            default:
                // Shift-Tab, the arrows up and down, PgUp, PgDn, the function keys...: the caller
                // gets the scan code as a one-character key.
                lastKey = std::string(1, static_cast<char>(scan));
                return true;
        }
    }

    void TypeCharacter(char c) {
        // A minus typed over a pre-filled number ("0", the cursor behind it) is meant as its sign:
        // it goes in front wherever the cursor stands, and the cursor stays on its character.
        if (c == '-' && IsNumericType(type_) && !work_.empty() && work_[0] != '-') {
            if (Length() >= maxLen_) {
                Reject();
                return;
            }
            // "12" with pos_ 3 becomes "-12" with pos_ 4. A second minus skips this branch and is
            // refused by the sign rule.
            work_.insert(0, 1, '-');
            ++pos_;
            DrawWork();
            return;
        }
        // The test for 0 is needed because the insert branch for an empty text stores the
        // character without looking at maxLen_.
        if (maxLen_ == 0 || !TypeAccepts(type_, work_, pos_, c)) {
            Reject();
            return;
        }
        const std::size_t at = static_cast<std::size_t>(pos_ - 1);
        if (insert_) {
            if (work_.empty()) {
                work_.assign(1, c);
            } else if (Length() < maxLen_) {
                work_.insert(at, 1, c);
            } else {
                Reject();
                return;
            }
        } else {
            // Overtyping still works inside a full field, since the length does not change;
            // inserting needs a spare cell.
            if (pos_ <= Length()) {
                work_[at] = c;
            } else if (pos_ <= maxLen_) {
                work_.push_back(c);
            } else {
                Reject();
                return;
            }
        }
        ++pos_;
        DrawWork();
    }

    // The text, then fill characters to the end of the field; the cursor goes to pos_.
    void DrawWork() {
        TextPage& page = console_.page();
        PrintAt(page, work_, row_, col_, editAttr_);
        PlaceCursor();
        PrintAt(page, std::string(static_cast<std::size_t>(maxLen_ - Length()), fill_), row_, col_ + Length(),
                editAttr_);
    }

    void Finish(FieldResult& out) {
        std::size_t first = work_.find_first_not_of(' ');
        out.result = first == std::string::npos ? std::string() : work_.substr(first);
        PrintAt(console_.page(), out.result, row_, col_, doneAttr_);
        int used = static_cast<int>(out.result.size());
        console_.Color(fg_, bg_);
        console_.Locate(row_, col_ + used);
        // The rest of the field is blanked in the editing colours, not the done ones: "  AB" in a
        // field of 5 leaves "AB" and three blanks. The console's current colours stay at fg_ and
        // bg_ afterwards.
        console_.Print(std::string(static_cast<std::size_t>(maxLen_ - used), ' '));
        console_.SetCursorVisible(false);
        Mouse(mouse_fn::kShowCursor);
    }

    Console& console_;
    int row_, col_, maxLen_;
    std::string_view type_;
    char fill_;
    int fg_, bg_, editAttr_, doneAttr_;
    bool insert_;
    int insCursor_, ovrCursor_, enabled_, sound_;
    bool upperCase_;
    std::string work_;
    // Counts from 1 and stays between 1 and Length() + 1, which keeps the index pos_ - 1 valid for
    // inserting and replacing.
    int pos_ = 1;
};

}  // namespace

FieldResult GetField(Console& console, int row, int col, int maxLen, std::string_view fieldType, int fillChar,
                     int fg, int bg, int doneFg, int doneBg, int insertMode, int insCursor, int ovrCursor,
                     int enabled, int sound, std::string& text) {
    // type_ is only a view of fieldType; the field object ends with this call, so it does not
    // outlast the caller's characters.
    EditField field(console, row, col, maxLen, fieldType, fillChar, fg, bg, doneFg, doneBg, insertMode,
                    insCursor, ovrCursor, enabled, sound);
    return field.Run(text);
}

}  // namespace orb::ui
