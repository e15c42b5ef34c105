#include "ui/choose_box.h"

#include <algorithm>

#include "common/utilities.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"

namespace orb::ui {
namespace {

using mouse_fn::kHideCursor;
using mouse_fn::kShowCursor;
constexpr int kPointer = mouse_fn::kState;


// The hot-key letter of a label, upper-cased; empty when `hot` lies outside the label.
std::string HotLetter(const std::string& label, int hot) {
    if (hot < 1 || hot > static_cast<int>(label.size())) return {};
    return std::string(1, ToUpper(label[hot - 1]));
}

// Where the two labels sit on the button row, and which of them the pointer cell (column counted
// from 0) falls on: held over, the pointer selects one of the ten columns from a label's start; a
// release counts only on the eight columns after the start.
struct ButtonRow {
    int row, b1x, b2x;

    int HeldOver(int mc, int mr) const { return Under(mc, mr, -2, 9); }
    int ReleasedOver(int mc, int mr) const { return Under(mc, mr, -1, 8); }

    int Under(int mc, int mr, int from, int to) const {
        if (mr != row) return 0;
        if (mc > b1x + from && mc < b1x + to) return 1;
        if (mc > b2x + from && mc < b2x + to) return 2;
        return 0;
    }
};

}  // namespace

int ChooseBox(Console& console, int top, int left, const std::string& line1, const std::string& line2,
              const std::string& button1, const std::string& button2, int hot1, int hot2, int fg, int bg,
              int textFg, int hotFg, int shadow, int enabled, int sound) {
    Releases(console, kRightButton, enabled);
    Releases(console, kLeftButton, enabled);

    MouseFunction(console, kHideCursor, enabled);
    const int w = std::max({25, static_cast<int>(line1.size()), static_cast<int>(line2.size())});
    const int right = left + w + 2;
    const int boxAttr = bg * 16 + fg;
    OpenWindow(console, top, left, top + 5, right, boxAttr, 1, shadow);

    TextPage& page = console.page();
    std::string divider(static_cast<std::size_t>(w) + 3, '\xC4');
    divider.front() = '\xC7';
    divider.back() = '\xB6';
    PrintAt(page, divider, top + 3, left, boxAttr);
    int choice = 1;
    const int textAttr = bg * 16 + textFg;
    const auto centred = [&](const std::string& line) {
        return Nearest((left + right) / 2.0 - static_cast<double>(line.size()) / 2.0 + 1.0);
    };
    PrintAt(page, line1, top + 1, centred(line1), textAttr);
    PrintAt(page, line2, top + 2, centred(line2), textAttr);

    const int mid = Nearest((left + right) / 2.0);
    const ButtonRow buttons{top + 4, mid - 10, mid + 1};
    const std::string hotKey1 = HotLetter(button1, hot1), hotKey2 = HotLetter(button2, hot2);
    const auto drawButtons = [&] {
        MouseFunction(console, kHideCursor, enabled);
        const int selected = bg * 16 + 15, unselected = bg * 16 + fg, hot = bg * 16 + hotFg;
        PrintAt(page, button1, buttons.row, buttons.b1x, choice == 1 ? selected : unselected);
        PrintAt(page, button2, buttons.row, buttons.b2x, choice == 2 ? selected : unselected);
        if (!hotKey1.empty()) page.SetAttr(buttons.row, buttons.b1x + hot1 - 1, hot);
        if (!hotKey2.empty()) page.SetAttr(buttons.row, buttons.b2x + hot2 - 1, hot);
    };
    drawButtons();

    for (;;) {
        console.Poll();
        MouseFunction(console, kShowCursor, enabled);
        int m1 = kPointer, state = 0, x = 0, y = 0;
        MouseCall(console, m1, state, x, y, enabled);
        const int mc = PixelToCell(x), mr = PixelToCell(y) + 1;

        if (Releases(console, kRightButton, enabled) > 0) {
            choice = 0;
            break;
        }
        const int released = Releases(console, kLeftButton, enabled);
        bool changed = false;
        if (state == 1) {
            const int over = buttons.HeldOver(mc, mr);
            if (over != 0 && over != choice) {
                choice = over;
                drawButtons();
                changed = true;
            }
        }
        if (released != 0) {
            // The release chooses the button it lands on. When the press was seen, the selection
            // already followed the pointer there; a click whose press and release arrive together
            // must not confirm the other button.
            const int over = buttons.ReleasedOver(mc, mr);
            if (over != 0) {
                choice = over;
                break;
            }
            Chirp(console, sound);
        }

        const std::string key = console.ReadKey();
        if (key.empty()) {
            if (!changed && released == 0) console.Wait();
            continue;
        }
        const std::string upper = ToUpper(key);
        if (key == std::string(1, key::kEnter)) break;
        if (upper == hotKey1) {
            choice = 1;
            drawButtons();
            MouseFunction(console, kShowCursor, enabled);
            break;
        }
        if (upper == hotKey2) {
            choice = 2;
            drawButtons();
            MouseFunction(console, kShowCursor, enabled);
            break;
        }
        if (key == std::string(1, key::kEscape)) {
            choice = 0;
            break;
        }
        if (key.front() == key::kTab || key.back() == static_cast<char>(key::kShiftTab)) {
            choice = choice == 1 ? 2 : 1;
            drawButtons();
            continue;
        }
        Chirp(console, sound);
    }

    CloseWidgetWindow(console, enabled);
    return choice;
}

}  // namespace orb::ui
