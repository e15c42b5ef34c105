/*
 * Shows a framed list of which only some rows are visible and runs it until an entry is chosen or
 * the menu is cancelled. Each pass of Run turns pointer state, or failing that a key, into one
 * Action; Apply changes the choice and the visible window, and Redraw paints both. Opening comes
 * first because it sets the starting choice and the thumb row that Redraw compares against. Driver
 * counts are cleared by asking, so the order of the mouse requests matters.
 */
#include "ui/scroll_menu.h"

#include <algorithm>

#include "ui/centred_title.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"
#include "ui/scroll_bar.h"

namespace orb::ui {

namespace {

constexpr char kDoubleLine = static_cast<char>(205);

// What the pointer and the keyboard are both reduced to. kNone makes Run wait for the next tick or
// event, and kReject sounds the chirp.
enum class Action { kNone, kEnter, kEscape, kReject, kDown, kUp, kJump, kPgUp, kPgDn, kHome, kEnd };

// Entries are numbered from 1. Between actions topItem_ <= choice_ <= lastVisible_ holds, and the
// window spans exactly rows_ entries; Redraw needs both to put the highlight on the right row. The
// title and the entries belong to the caller and must outlive the box.
class ScrollMenuBox {
  public:
    ScrollMenuBox(Console& console, std::string& title, int top, int left, int rows,
                  std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
                  int titleFg, int shadow, int enabled, int sound)
        : console_(console),
          title_(title),
          items_(items),
          count_(static_cast<int>(items.size())),
          rows_(rows),
          top_(top),
          left_(left),
          fg_(fg),
          bg_(bg),
          normal_((bg & 7) * 16 + fg),
          highlight_(hiBg * 16 + hiFg),
          titleAttr_((bg & 7) * 16 + titleFg),
          track_(sbBg * 16 + sbFg),
          thumb_(sbFg * 16 + sbBg),
          shadow_(shadow),
          enabled_(enabled),
          sound_(sound) {
        width_ = static_cast<int>(title.size());
        for (const std::string& item : items) width_ = std::max(width_, static_cast<int>(item.size()));
        // Two frame lines, the title and the divider surround the entries: with top 5 and 4 rows
        // the bottom frame is row 12 and the entries take rows 8 to 11.
        bottom_ = top_ + rows_ + 3;
        right_ = left_ + width_ + 1;
        hasBar_ = scroll_bar::Fits(count_, rows_, enabled_);
    }

    int Run() {
        Open();
        for (;;) {
            // The key is taken before the mouse is asked, so a key that arrives in the same pass
            // as a mouse action is dropped.
            std::string key = console_.ReadKey();
            bool repeating = false;
            Action action = MouseAction(repeating);
            if (action == Action::kNone) action = KeyAction(key);
            if (action == Action::kNone) {
                console_.Wait();
                continue;
            }
            if (action == Action::kEnter) {
                Redraw();
                Close();
                return choice_;
            }
            if (action == Action::kEscape) {
                Close();
                return 0;
            }
            Apply(action);
            // A held arrow steps once per timer tick, so that the list visibly runs on.
            if (repeating) console_.Wait();
        }
    }

  private:
    MouseRegisters Mouse(int function, int button = 0) {
        return AskMouse(console_, function, button, enabled_);
    }

    void Open() {
        // Clears presses made before the menu opened, so that they cannot act on the scroll bar.
        Mouse(mouse_fn::kPressData, 0);
        Mouse(mouse_fn::kHideCursor);
        OpenWindow(console_, top_, left_, bottom_, right_, bg_ * 16 + fg_, 3, shadow_);
        TextPage& page = console_.page();
        if (hasBar_) {
            for (int row = top_ + 4; row <= bottom_ - 2; ++row)
                PrintAt(page, std::string(1, scroll_bar::kTrack), row, right_, track_);
            PrintAt(page, std::string(1, scroll_bar::kUpArrow), top_ + 3, right_, track_);
            PrintAt(page, std::string(1, scroll_bar::kDownArrow), bottom_ - 1, right_, track_);
            // Redraw moves the thumb only when its row changes, so the first thumb is drawn here
            // and its row remembered.
            thumbRow_ = top_ + 4;
            PrintAt(page, std::string(1, scroll_bar::kTrack), thumbRow_, right_, thumb_);
        }
        // Assigned through the reference, so the caller's own string is changed.
        title_ = CentredTitle(title_, width_);
        PrintAt(page, title_, top_ + 1, left_ + 1, titleAttr_);
        std::string divider = static_cast<char>(198) +
                              std::string(static_cast<std::size_t>(width_), kDoubleLine) +
                              static_cast<char>(181);
        PrintAt(page, divider, top_ + 2, left_, normal_);
        choice_ = 1;
        topItem_ = 1;
        lastVisible_ = rows_;
        Redraw();
        Mouse(mouse_fn::kShowCursor);
    }

    void Close() { CloseWidgetWindow(console_, enabled_); }

    void Redraw() {
        TextPage& page = console_.page();
        Mouse(mouse_fn::kHideCursor);
        topItem_ = std::max(topItem_, 1);
        lastVisible_ = std::min(lastVisible_, count_);
        // The chosen entry is left out here and painted once below, in the highlight colours.
        for (int i = topItem_; i <= lastVisible_; ++i) {
            if (i != choice_) PrintAt(page, Item(i), top_ + 3 + i - topItem_, left_ + 1, normal_);
        }
        // The highlight row is counted up from the bottom frame. With top 5, 4 rows and entries 3
        // to 6 showing, entry 5 is one from the bottom and lands on row 10, the row the loop above
        // would give it.
        int fromBottom = std::clamp(lastVisible_ - choice_, 0, rows_ - 1);
        PrintAt(page, Item(choice_), bottom_ - 1 - fromBottom, left_ + 1, highlight_);
        if (hasBar_) {
            // With top 5, 8 rows and 20 entries the track is rows 9 to 14: entry 1 gives 9.25, so
            // row 9, and entry 20 gives row 14.
            int row = scroll_bar::ThumbRow(top_, rows_, count_, choice_);
            if (row != thumbRow_) {
                PrintAt(page, std::string(1, scroll_bar::kTrack), thumbRow_, right_, track_);
                PrintAt(page, std::string(1, scroll_bar::kTrack), row, right_, thumb_);
                thumbRow_ = row;
            }
        }
        Mouse(mouse_fn::kShowCursor);
        if (!hasBar_) DrawMarks();
    }

    // Without a scroll bar, small arrows in the divider and the bottom frame tell of entries
    // scrolled out of sight; where none are hidden the frame line is put back.
    void DrawMarks() {
        TextPage& page = console_.page();
        // Centres the three cells of a mark on the frame line: left 10 and right 21 give 14.5,
        // which goes to the even 14, so the mark covers columns 14 to 16.
        int column = Nearest(left_ + (right_ - left_) / 2.0 - 1);
        const std::string line(3, kDoubleLine);
        PrintAt(page, topItem_ > 1 ? std::string{' ', scroll_bar::kMoreAbove, ' '} : line, top_ + 2, column,
                normal_);
        PrintAt(page, count_ > lastVisible_ ? std::string{' ', scroll_bar::kMoreBelow, ' '} : line, bottom_,
                column, normal_);
    }

    const std::string& Item(int i) const { return items_[static_cast<std::size_t>(i - 1)]; }

    bool InEntryArea(int col, int row) const {
        return col > left_ && col < right_ && row > top_ + 2 && row < bottom_;
    }

    void Reject() {
        Chirp(console_, sound_);
        // The press that caused the complaint must not be counted again.
        Mouse(mouse_fn::kPressData, 0);
    }

    // Asks the driver in a fixed order: right release, left release, then position. The pointer's
    // cell then decides between scroll bar, entry area and elsewhere. `repeating` is set when a
    // held arrow, not a new press, caused the step.
    Action MouseAction(bool& repeating) {
        if (Mouse(mouse_fn::kReleaseData, 1).m2 > 0) return Action::kEscape;
        // Asking clears the count, so the one answer is kept for the test below and for the
        // complaint at the end.
        int releases = Mouse(mouse_fn::kReleaseData, 0).m2;
        // The position of this pass is not read yet, so the release is judged by the cell the
        // pointer had in the previous pass.
        if (enabled_ == 1 && releases == 1 && InEntryArea(lastCol_, lastRow_)) return Action::kEnter;

        MouseRegisters state = Mouse(mouse_fn::kState);
        int col = PixelToCell(state.m3) + 1;
        int row = PixelToCell(state.m4) + 1;
        lastCol_ = col;
        lastRow_ = row;

        if (col == right_ && row > top_ + 2 && row < bottom_ && hasBar_ && enabled_ > 0) {
            MouseRegisters press = Mouse(mouse_fn::kPressData, 0);
            bool down = press.m1 != 0;
            int presses = press.m2;
            // Only the first pass that sees the button down starts the clock; restarting it on
            // later passes would keep the repeat from ever beginning.
            if (down && !held_) {
                held_ = true;
                pressTime_ = console_.Timer();
            }
            if (!down) held_ = false;
            // Between the arrows only a new press counts, so holding the button on the track does
            // not jump again.
            if (row > top_ + 3 && row < bottom_ - 1 && presses == 1) {
                // With top 5, 8 rows and 20 entries, row 12 gives 3 * 20 / 5 + 1 = 13. The lowest
                // track row, 14, gives 21, which is why the result is capped at the count.
                target_ = std::min(scroll_bar::EntryAtTrackRow(top_, rows_, count_, row), count_);
                return Action::kJump;
            }
            bool heldLong = held_ && SecondsSince(pressTime_, console_.Timer()) > scroll_bar::kRepeatDelay;
            if (presses == 1 || heldLong) {
                repeating = presses != 1;
                // At the end of the list an arrow yields no action, so nothing is redrawn and Run
                // waits.
                if (row == bottom_ - 1 && choice_ != count_) return Action::kDown;
                if (row == top_ + 3 && choice_ != 1) return Action::kUp;
            }
            return Action::kNone;
        }
        if (InEntryArea(col, row)) {
            if (Mouse(mouse_fn::kState).m2 == 1) {
                // Each row of the area has an entry because rows_ never exceeds count_. With top 5
                // and entry 3 uppermost, row 10 is entry 5.
                int under = topItem_ + (row - top_ - 3);
                if (under != choice_) {
                    choice_ = under;
                    Redraw();
                }
            }
            // The earlier request cleared the count, so this catches only a release that came
            // since.
            if (Mouse(mouse_fn::kReleaseData, 0).m2 > 0) return Action::kEnter;
            return Action::kNone;
        }
        // Leaving the bar for the frame or the outside ends the hold, and coming back starts the
        // repeat delay anew.
        held_ = false;
        if (releases > 0 && col != right_) Reject();
        return Action::kNone;
    }

    // A single character is Enter, Escape or a refusal; a longer key is a zero byte and a scan
    // code, so only its second byte is looked at.
    static Action KeyAction(const std::string& key) {
        if (key.empty()) return Action::kNone;
        if (key.size() == 1) {
            if (key[0] == key::kEnter) return Action::kEnter;
            if (key[0] == key::kEscape) return Action::kEscape;
            return Action::kReject;
        }
        switch (static_cast<unsigned char>(key[1])) {
            case key::kDown:
                return Action::kDown;
            case key::kUp:
                return Action::kUp;
            case key::kPgUp:
                return Action::kPgUp;
            case key::kPgDn:
                return Action::kPgDn;
            case key::kHome:
                return Action::kHome;
            case key::kEnd:
                return Action::kEnd;
            default:
                return Action::kReject;
        }
    }

    // Moves the choice and the window together, then redraws. A refusal, or a jump to the entry
    // already chosen, returns early because nothing on the page changes.
    void Apply(Action action) {
        switch (action) {
            case Action::kReject:
                Reject();
                return;
            case Action::kDown:
                choice_ = std::min(choice_ + 1, count_);
                // The window slides by one entry only when the choice has stepped out of it;
                // otherwise just the highlight moves.
                if (choice_ > lastVisible_) {
                    ++topItem_;
                    ++lastVisible_;
                }
                break;
            case Action::kUp:
                choice_ = std::max(choice_ - 1, 1);
                if (choice_ < topItem_) {
                    --topItem_;
                    --lastVisible_;
                }
                break;
            case Action::kJump: {
                int target = std::max(target_, 1);
                if (target == choice_) return;
                choice_ = target;
                // The target becomes the uppermost entry unless that would run past the end: with
                // 8 rows and 20 entries, a jump to 16 first shows 16 to 23 and is then pulled back
                // to 13 to 20.
                topItem_ = target;
                lastVisible_ = target + rows_ - 1;
                if (topItem_ < 1) {
                    topItem_ = 1;
                    lastVisible_ = rows_;
                }
                if (lastVisible_ > count_) {
                    lastVisible_ = count_;
                    topItem_ = count_ - rows_ + 1;
                }
                break;
            }
            case Action::kPgUp:
                // Choice and window move by the same amount, so the highlight keeps its row unless
                // the start of the list stops one of them. With 8 rows, choice 11 in a window from
                // 9 becomes 3 in a window from 1.
                choice_ = std::max(choice_ - rows_, 1);
                topItem_ -= rows_;
                lastVisible_ -= rows_;
                if (topItem_ < 1) {
                    topItem_ = 1;
                    lastVisible_ = rows_;
                }
                break;
            case Action::kPgDn:
                choice_ = std::min(choice_ + rows_, count_);
                topItem_ += rows_;
                lastVisible_ += rows_;
                // The last page stays full: a window of 11 to 18 over 20 entries moves to 19 to 26
                // and is set back to 13 to 20.
                if (lastVisible_ > count_) {
                    lastVisible_ = count_;
                    topItem_ = count_ - rows_ + 1;
                }
                break;
            case Action::kHome:
                choice_ = 1;
                topItem_ = 1;
                lastVisible_ = rows_;
                break;
            case Action::kEnd:
                choice_ = count_;
                lastVisible_ = count_;
                topItem_ = count_ - rows_ + 1;
                break;
            default:
                return;
        }
        Redraw();
    }

    Console& console_;
    std::string& title_;
    std::span<const std::string> items_;
    int count_, rows_, top_, left_, fg_, bg_;
    int normal_, highlight_, titleAttr_, track_, thumb_;
    int shadow_, enabled_, sound_;
    int width_ = 0, bottom_ = 0, right_ = 0;
    bool hasBar_ = false;
    int choice_ = 1, topItem_ = 1, lastVisible_ = 1;
    // Where the thumb is painted now, so that Redraw can put the track back there.
    int thumbRow_ = 0;
    // Set by MouseAction along with kJump and read by Apply.
    int target_ = 1;
    bool held_ = false;  // the left button is down on the scroll bar, since pressTime_
    double pressTime_ = 0;
    int lastCol_ = 0, lastRow_ = 0;  // the pointer cell of the previous pass
};

}  // namespace

int ScrollMenu(Console& console, std::string& title, int top, int left, int& visRows,
               std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
               int titleFg, int shadow, int enabled, int sound) {
    int count = static_cast<int>(items.size());
    // Written back to the caller, even as 0 for an empty list. Having no more rows than entries
    // also keeps count_ - rows_ + 1, the top of the last page, at 1 or above.
    if (visRows > count) visRows = count;
    // Must come before the box is built and run, since Redraw always paints a chosen entry and an
    // empty list has none.
    if (count == 0) return 0;  // nothing to choose from
    ScrollMenuBox box(console, title, top, left, std::max(visRows, 1), items, fg, bg, hiFg, hiBg, sbFg, sbBg,
                      titleFg, shadow, enabled, sound);
    return box.Run();
}

}  // namespace orb::ui
