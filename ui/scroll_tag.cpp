/*
 * Shows a framed list with OK and Cancel rows below it and lets keyboard and mouse set tags until
 * the window closes. Run opens the window, repeats Pass, which reads one key and the mouse state,
 * and ends in Close, which counts the tags. Changes to current_ and focus_ reach the screen
 * through Redraw, which compares them with what was last drawn and shifts the visible part of the
 * list when needed. Entries are numbered from 1, one more than their index in items_ and tags_.
 * Tags go straight into the caller's array, so cancelling clears them and does not bring back
 * earlier ones.
 */
#include "ui/scroll_tag.h"

#include <algorithm>
#include <cmath>

#include "common/utilities.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"
#include "ui/scroll_bar.h"

namespace orb::ui {

namespace {

constexpr char kTagMark = 16;

// The values are used in arithmetic: Tab adds 1, Shift+Tab takes 1 away, and a mouse row becomes a
// focus by row - bottom_ + 3. Their order has to match the order of the button rows.
enum Focus { kList = 0, kOk = 1, kCancel = 2 };

// Lives for one ScrollTag call and refers to the caller's title, items and tags without copying
// them, so these must outlive it.
class ScrollTagBox {
  public:
    ScrollTagBox(Console& console, const std::string& title, int top, int left, int rows,
                 std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
                 int titleFg, int shadow, int enabled, int sound, std::span<int> tags)
        : console_(console),
          title_(title),
          items_(items),
          tags_(tags),
          count_(static_cast<int>(items.size())),
          rows_(rows),
          top_(top),
          left_(left),
          normal_(bg * 16 + fg),
          titleAttr_(bg * 16 + titleFg),
          highlight_(hiBg * 16 + hiFg),
          track_(sbBg * 16 + sbFg),
          thumb_(sbFg * 16 + sbBg),
          shadow_(shadow),
          enabled_(enabled),
          sound_(sound) {
        // Ten columns at least, which leaves room for the eight characters of <Cancel>. For the
        // rows, top_ 2 and rows_ 5 put the entries on 5 to 9, the lower divider on 10, OK on 11,
        // Cancel on 12 and the border on 13.
        width_ = 10;
        for (const std::string& item : items) width_ = std::max(width_, static_cast<int>(item.size()));
        bottom_ = top_ + rows_ + 6;
        right_ = left_ + width_ + 1;
        hasBar_ = scroll_bar::Fits(count_, rows_, enabled_);
    }

    // A pass that did something is followed at once by another, so waiting keys are worked off
    // without a pause. An idle one waits, and on a TerminalConsole that is also what puts the page
    // on the screen.
    int Run() {
        Open();
        for (;;) {
            bool busy = false;
            if (Pass(busy)) break;
            if (!busy) console_.Wait();
        }
        return Close();
    }

  private:
    MouseRegisters Mouse(int function, int button = 0) {
        return AskMouse(console_, function, button, enabled_);
    }

    // Release data is read and thrown away first, so that an earlier click is not taken for one in
    // this list. The pointer stays hidden until the frame is complete.
    void Open() {
        Mouse(mouse_fn::kReleaseData, 0);
        Mouse(mouse_fn::kHideCursor);
        OpenWindow(console_, top_, left_, bottom_, right_, normal_, 2, shadow_);
        TextPage& page = console_.page();
        const std::size_t w = static_cast<std::size_t>(width_);
        PrintAt(page,
                static_cast<char>(198) + std::string(w, static_cast<char>(205)) + static_cast<char>(181),
                top_ + 2, left_, normal_);
        PrintAt(page,
                static_cast<char>(195) + std::string(w, static_cast<char>(196)) + static_cast<char>(180),
                bottom_ - 3, left_, normal_);
        // Centres the title over the entries: left_ 5, width_ 10 and a title of 5 characters give
        // 5 + 5 - 2.5 + 0.5 = 8, leaving two blanks before it and three after.
        int titleCol = Nearest(left_ + width_ / 2.0 - static_cast<double>(title_.size()) / 2.0 + 0.5);
        PrintAt(page, title_, top_ + 1, titleCol, titleAttr_);
        DrawButtons();
        if (hasBar_) {
            PrintAt(page, std::string(1, scroll_bar::kUpArrow), top_ + 3, right_, track_);
            PrintAt(page, std::string(1, scroll_bar::kDownArrow), top_ + rows_ + 2, right_, track_);
            // DrawTrack paints the thumb at thumbRow_, so the row is set first; Redraw later
            // repaints the track only when the thumb lands on another row.
            thumbRow_ = top_ + 4;
            DrawTrack();
        }
        topItem_ = 1;
        lastVisible_ = std::min(rows_, count_);
        current_ = 1;
        focus_ = kList;
        allFlag_ = 0;
        Mouse(mouse_fn::kShowCursor);
        Redraw(true);
    }

    // focus_ decides the outcome: with kCancel each tag is cleared before it is counted, which
    // makes the result 0, otherwise the tags stand. Entries beyond the end of tags_ read as 0 and
    // add nothing.
    int Close() {
        int tagCount = 0;
        for (int i = 1; i <= count_; ++i) {
            if (focus_ == kCancel) SetTag(i, 0);
            if (Tag(i) == 1) ++tagCount;
        }
        CloseWidgetWindow(console_, enabled_);
        return tagCount;
    }

    // Entry i's flag; the caller's array may be shorter than the list, and nothing past either is touched.
    int Tag(int i) const {
        return i >= 1 && i <= static_cast<int>(tags_.size()) ? tags_[static_cast<std::size_t>(i - 1)] : 0;
    }
    void SetTag(int i, int value) {
        if (i >= 1 && i <= static_cast<int>(tags_.size())) tags_[static_cast<std::size_t>(i - 1)] = value;
    }
    // A value other than 1 passes for untagged, so toggling turns it into 1.
    void ToggleTag(int i) { SetTag(i, Tag(i) == 1 ? 0 : 1); }
    void SetAllTags(int value) {
        for (int i = 1; i <= count_; ++i) SetTag(i, value);
    }

    void DrawButtons() {
        TextPage& page = console_.page();
        const int half = width_ / 2;
        std::string ok(static_cast<std::size_t>(width_), ' ');
        std::string cancel = ok;
        PlaceLabel(ok, "<OK>", Nearest(half - 1.5));
        PlaceLabel(cancel, "<Cancel>", Nearest(half - 3.5));
        PrintAt(page, ok, bottom_ - 2, left_ + 1, focus_ == kOk ? highlight_ : normal_);
        PrintAt(page, cancel, bottom_ - 1, left_ + 1, focus_ == kCancel ? highlight_ : normal_);
    }

    // Characters that would pass the end of the line are dropped, so the line keeps its length and
    // the border is not overwritten.
    static void PlaceLabel(std::string& line, std::string_view label, int offset) {
        for (std::size_t k = 0; k < label.size(); ++k) {
            std::size_t at = static_cast<std::size_t>(offset) + k;
            if (at < line.size()) line[at] = label[k];
        }
    }

    // The track lies between the two arrows, three cells when rows_ is 5. The thumb is the same
    // glyph with the two colours swapped.
    void DrawTrack() {
        TextPage& page = console_.page();
        for (int row = top_ + 4; row <= top_ + rows_ + 1; ++row)
            PrintAt(page, std::string(1, scroll_bar::kTrack), row, right_,
                    row == thumbRow_ ? thumb_ : track_);
    }

    // The mark replaces the first character of a copy instead of pushing the text right, so the
    // entry keeps its width. An empty entry first gets a blank for the mark to replace.
    std::string Shown(int i) const {
        std::string text = items_[static_cast<std::size_t>(i - 1)];
        if (Tag(i) == 1) {
            if (text.empty()) text.push_back(' ');
            text[0] = kTagMark;
        }
        return text;
    }

    // The pointer is hidden while cells are painted and shown again afterwards; the two calls
    // belong together.
    void DrawEntries() {
        Mouse(mouse_fn::kHideCursor);
        TextPage& page = console_.page();
        for (int i = topItem_; i <= lastVisible_; ++i) {
            int attr = (i == current_ && focus_ == kList) ? highlight_ : normal_;
            PrintAt(page, Shown(i), EntryRow(i), left_ + 1, attr);
        }
        Mouse(mouse_fn::kShowCursor);
    }

    int EntryRow(int i) const { return top_ + 3 + i - topItem_; }

    // Brings the screen up to date with current_, focus_ and the window; `full` redraws the
    // entries even when the bar has not moved.
    void Redraw(bool full = false) {
        // Shifts the window no further than needed: a bar below it becomes the last visible entry,
        // a bar above it the first. With five rows showing 1 to 5, going to 8 shows 4 to 8, and
        // going from there to 2 shows 2 to 6.
        if (current_ != drawnCurrent_ || full) {
            if (current_ > lastVisible_) {
                lastVisible_ = current_;
                topItem_ = current_ - rows_ + 1;
            }
            if (current_ < topItem_) {
                topItem_ = current_;
                // This cannot pass count_: a topItem_ above 1 is at most count_ - rows_ + 1, and
                // current_ is smaller still.
                lastVisible_ = current_ + rows_ - 1;
            }
            DrawEntries();
            drawnCurrent_ = current_;
        }
        if (focus_ != drawnFocus_) {
            DrawButtons();
            drawnFocus_ = focus_;
        }
        if (hasBar_) {
            int thumbRow = scroll_bar::ThumbRow(top_, rows_, count_, current_ - 1);
            if (thumbRow != thumbRow_) {
                thumbRow_ = thumbRow;
                DrawTrack();
            }
        } else {
            DrawMarks();
        }
    }

    // Without a scroll bar, arrows in the two dividers tell of entries scrolled out of sight.
    void DrawMarks() {
        TextPage& page = console_.page();
        // The first of three cells in the middle of the divider: width_ 10 gives 4.5, hence left_
        // + 4, with the arrow one cell further. When nothing is hidden on that side the divider's
        // own characters are written back over an earlier arrow.
        int column = left_ + static_cast<int>(std::floor(width_ / 2.0 - 0.5));
        PrintAt(page,
                topItem_ > 1 ? std::string{' ', scroll_bar::kMoreAbove, ' '}
                             : std::string(3, static_cast<char>(205)),
                top_ + 2, column, normal_);
        PrintAt(page,
                count_ > lastVisible_ ? std::string{' ', scroll_bar::kMoreBelow, ' '}
                                      : std::string(3, static_cast<char>(196)),
                bottom_ - 3, column, normal_);
    }

    void SetFocus(int focus) {
        // The entries need repainting only when the list gains or loses the focus; a move between
        // OK and Cancel changes just the buttons. It has to be worked out before focus_ is
        // overwritten.
        bool listChanged = (focus == kList) != (focus_ == kList);
        focus_ = focus;
        // The highlight bar is shown on the list only while the list has the focus.
        Redraw(listChanged);
    }

    void Reject() { Chirp(console_, sound_); }

    // One poll of keyboard and mouse; true when the list is to close. `busy` tells the loop
    // that the pass did something, so the next one follows without waiting.
    bool Pass(bool& busy) {
        // The key comes first because on a TerminalConsole this call also takes in the waiting
        // mouse reports, which the two mouse questions after it then see.
        std::string key = console_.ReadKey();
        int releases = Mouse(mouse_fn::kReleaseData, 0).m2;
        MouseRegisters state = Mouse(mouse_fn::kState);
        int buttons = state.m2;
        int col = PixelToCell(state.m3) + 1;
        int row = PixelToCell(state.m4) + 1;

        // Noted only while no button is down, so during a press these still tell where the pointer
        // was and what time it was just before it began.
        if (buttons == 0) {
            lastCol_ = col;
            pressTime_ = console_.Timer();
            repeatCount_ = 0;
        }
        if (releases == 0 && buttons == 0 && key.empty()) return false;
        // A button merely held does not count as busy, so the loop waits between passes and a held
        // button repeats at the pace of Wait.
        busy = !key.empty() || releases > 0;

        // From the first entry row down to Cancel; right_ is included because the scroll bar
        // stands on the border itself.
        if (row > top_ + 2 && row < bottom_ && col > left_ && col <= right_) {
            // Once the button is up the state reads 0, so the buttons are remembered here for
            // ClickOnRow to tell which were used.
            if (buttons != 0) lastBtn_ = buttons;
            if (col == right_) {
                // The press must have begun on the bar: a button pressed on an entry and dragged
                // here leaves lastCol_ at the entry's column.
                if (hasBar_ && buttons == 1 && lastCol_ == right_ && row < bottom_ - 3) {
                    busy = ScrollBarStep(row);
                    return false;
                }
                if (releases != 0) {
                    Reject();
                    return false;
                }
            } else {
                if (buttons == 1 && row < bottom_ - 3) PointAtRow(row);
                // Turns the row into a Focus: bottom_ - 2 gives 1, kOk, and bottom_ - 1 gives 2,
                // kCancel.
                if (buttons == 1 && row > bottom_ - 3) SetFocus(row - bottom_ + 3);
                if (releases > 0) {
                    // Releases that arrived since the count was read are dropped, so one pass acts
                    // on one click.
                    Mouse(mouse_fn::kReleaseData, 0);
                    if (row < bottom_ - 3) {
                        ClickOnRow(row);
                    } else if (row > bottom_ - 3) {
                        // The row of the release decides, not that of the press, and the focus set
                        // here tells Close whether to keep the tags.
                        SetFocus(row - bottom_ + 3);
                        return true;
                    }
                }
            }
        } else {
            // 0 is not the bar's column, so a drag that leaves the box and comes back cannot
            // scroll until the button is let go.
            lastCol_ = 0;
            if (releases > 0) {
                Mouse(mouse_fn::kState);
                Reject();
            }
        }
        return HandleKey(key);
    }

    // The entry shown on an entry row, or 0 for a row below the last entry.
    int EntryAtRow(int row) const {
        // The reverse of EntryRow: with top_ 2 and topItem_ 4, row 7 gives 4 + 7 - 2 - 3 = 6, and
        // EntryRow(6) is 7 again.
        int i = topItem_ + row - top_ - 3;
        return i <= lastVisible_ ? i : 0;
    }

    void PointAtRow(int row) {
        int i = EntryAtRow(row);
        if (i == 0) return;  // an empty row below a short list
        // Read before focus_ changes. Coming back from a button, the highlight must be drawn even
        // when the same entry is current again, which Redraw would otherwise skip.
        bool fromButtons = focus_ != kList;
        current_ = i;
        focus_ = kList;
        Redraw(fromButtons);
    }

    // A left release on an entry row toggles that entry; with the right button held as well it
    // tags or untags every entry.
    void ClickOnRow(int row) {
        int i = EntryAtRow(row);
        if (i == 0) {
            Reject();
            return;
        }
        // 1 means the left button alone, more means another was down with it. While it is still 0,
        // no press having been seen inside the box, the release changes nothing.
        if (lastBtn_ == 1) {
            // Normally the press already moved the bar here; a click too quick to be seen
            // held still toggles the entry under the pointer.
            PointAtRow(row);
            ToggleTag(current_);
            Mouse(mouse_fn::kHideCursor);
            // One cell is enough, as the rest of the entry is already drawn highlighted.
            PrintAt(console_.page(), std::string(1, Tag(current_) == 1 ? kTagMark : ' '), row, left_ + 1,
                    highlight_);
            Mouse(mouse_fn::kShowCursor);
        } else if (lastBtn_ > 1) {
            // allFlag_ remembers the last bulk action, shared with the space bar, and not the
            // state of the tags: the first use tags the whole list even if each entry was tagged
            // by hand, the next one untags it.
            allFlag_ = allFlag_ == 1 ? 0 : 1;
            SetAllTags(allFlag_);
            Redraw(true);
        }
    }

    // The left button held on the scroll bar: one step at once, then after half a second one
    // step per pass. Returns true for the step of a new press.
    bool ScrollBarStep(int row) {
        ++repeatCount_;
        bool first = repeatCount_ == 1;
        if (!first && SecondsSince(pressTime_, console_.Timer()) < scroll_bar::kRepeatDelay) return false;
        // On the track the target is the entry belonging to the pointer's row, so after the delay
        // the bar follows a dragged pointer. The two arrow cells replace it with a single step,
        // and the clamp stops that step at either end of the list.
        int target = scroll_bar::EntryAtTrackRow(top_, rows_, count_, row);
        if (row == top_ + 3) target = current_ - 1;
        if (row == top_ + rows_ + 2) target = current_ + 1;
        current_ = std::clamp(target, 1, count_);
        Redraw();
        return first;
    }

    bool HandleKey(const std::string& key) {
        if (key.empty()) return false;
        // Keys without a character arrive as two bytes, the first of them zero, and must be sent
        // on before the switch, which looks at the first byte only.
        if (key.size() == 2 && key[0] == '\0') {
            HandleExtendedKey(static_cast<unsigned char>(key[1]));
            return false;
        }
        char c = key[0];
        switch (c) {
            case key::kTab:
                SetFocus(focus_ == kCancel ? kList : focus_ + 1);
                return false;
            case key::kEnter:
                // On a button Enter closes the window. On the list it toggles and moves down, so
                // repeated presses tag a run of entries; the redraw is forced because on the last
                // entry current_ stays put and the new mark would not show.
                if (focus_ != kList) return true;
                ToggleTag(current_);
                current_ = std::min(current_ + 1, count_);
                Redraw(true);
                return false;
            case ' ':
                if (focus_ != kList) return false;
                allFlag_ = allFlag_ == 1 ? 0 : 1;
                SetAllTags(allFlag_);
                Redraw(true);
                return false;
            case key::kEscape:
                // Set directly, without a redraw, since the window is about to close; Close takes
                // it as a cancel.
                focus_ = kCancel;
                return true;
            default:
                JumpToLetter(ToUpper(c));
                return false;
        }
    }

    void HandleExtendedKey(int scan) {
        if (scan == key::kShiftTab) {
            SetFocus(focus_ == kList ? kCancel : focus_ - 1);
            return;
        }
        if (focus_ != kList) return;
        // A page is a fifth of the list, whatever the window's height: with 50 entries PgDn goes
        // from 12 to 22, and from 45 it stops at 50.
        const double page = count_ / 5.0;
        switch (scan) {
            case key::kUp:
                current_ = std::max(current_ - 1, 1);
                break;
            case key::kDown:
                current_ = std::min(current_ + 1, count_);
                break;
            case key::kPgUp:
                current_ = std::max(Nearest(current_ - page), 1);
                break;
            case key::kPgDn:
                current_ = std::min(Nearest(current_ + page), count_);
                break;
            case key::kEnd:
                current_ = count_;
                break;
            case key::kHome:
                current_ = 1;
                break;
            default:
                Reject();
                break;
        }
        Redraw();
    }

    // The first entry whose text, leading blanks aside, starts with `letter` comes to the top.
    void JumpToLetter(char letter) {
        // The search starts at the first entry each time, so repeating a letter finds the same
        // one. Without a match nothing changes.
        for (int i = 1; i <= count_; ++i) {
            const std::string& text = items_[static_cast<std::size_t>(i - 1)];
            std::size_t first = text.find_first_not_of(' ');
            if (first == std::string::npos || text[first] != letter) continue;
            current_ = i;
            topItem_ = i;
            // Entry 18 of 20 at the top of five rows would end the window at 22, so it is pulled
            // back to 16 to 20. The max keeps topItem_ at 1 for a list shorter than the window.
            lastVisible_ = i + rows_ - 1;
            if (lastVisible_ > count_) {
                lastVisible_ = count_;
                topItem_ = std::max(count_ - rows_ + 1, 1);
            }
            Redraw(true);
            return;
        }
    }

    Console& console_;
    const std::string& title_;
    std::span<const std::string> items_;
    std::span<int> tags_;
    int count_, rows_, top_, left_;
    int normal_, titleAttr_, highlight_, track_, thumb_;
    int shadow_, enabled_, sound_;
    int width_ = 10, bottom_ = 0, right_ = 0;
    bool hasBar_ = false;
    int current_ = 1, topItem_ = 1, lastVisible_ = 1;
    int focus_ = kList, allFlag_ = 0;
    // What Redraw last put on the screen; 0 is no entry's number.
    int drawnCurrent_ = 0, drawnFocus_ = kList;
    int thumbRow_ = 0;
    double pressTime_ = 0;
    int repeatCount_ = 0;
    int lastCol_ = 0;  // the pointer column on the last pass with no button held
    int lastBtn_ = 0;  // the last button state seen held inside the box
};

}  // namespace

int ScrollTag(Console& console, const std::string& title, int top, int left, int visRows,
              std::span<const std::string> items, int fg, int bg, int hiFg, int hiBg, int sbFg, int sbBg,
              int titleFg, int shadow, int enabled, int sound, std::span<int> tags) {
    if (items.empty()) return 0;  // nothing to tag
    // At least one row, so that the current entry has a place in the window.
    ScrollTagBox box(console, title, top, left, std::max(visRows, 1), items, fg, bg, hiFg, hiBg, sbFg, sbBg,
                     titleFg, shadow, enabled, sound, tags);
    return box.Run();
}

}  // namespace orb::ui
