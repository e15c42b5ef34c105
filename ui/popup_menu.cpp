#include "ui/popup_menu.h"

#include <algorithm>

#include "ui/centred_title.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"

namespace orb::ui {
namespace {

using mouse_fn::kHideCursor;
using mouse_fn::kShowCursor;
constexpr int kPointer = mouse_fn::kState;


}  // namespace

int PopUpMenu(Console& console, std::string& title, int top, int left, std::span<const std::string> items,
              int fg, int bg, int hiFg, int hiBg, int titleFg, int shadow, int enabled, int sound,
              int start) {
    const int count = static_cast<int>(items.size());
    Releases(console, kLeftButton, enabled);

    int w = static_cast<int>(title.size());
    for (const std::string& item : items) w = std::max(w, static_cast<int>(item.size()));
    MouseFunction(console, kHideCursor, enabled);
    OpenWindow(console, top, left, top + count + 3, left + w + 1, bg * 16 + fg, 2, shadow);
    if (static_cast<int>(title.size()) != w) title = CentredTitle(title, w);

    // Text drawn at opening masks the background to the eight dark colours; an item the highlight
    // leaves is redrawn in the box's own attribute.
    TextPage& page = console.page();
    const int normalAttr = (bg & 7) * 16 + fg;
    const int leftAttr = bg * 16 + fg;
    const int hiAttr = hiBg * 16 + hiFg;
    PrintAt(page, title, top + 1, left + 1, (bg & 7) * 16 + titleFg);
    std::string rule(static_cast<std::size_t>(w) + 2, '\xCD');
    rule.front() = '\xC6';
    rule.back() = '\xB5';
    PrintAt(page, rule, top + 2, left, normalAttr);
    for (int i = 1; i <= count; ++i) PrintAt(page, items[i - 1], top + 2 + i, left + 1, normalAttr);
    const auto drawItem = [&](int item, int attr) {
        if (item >= 1 && item <= count) PrintAt(page, items[item - 1], top + 2 + item, left + 1, attr);
    };

    int current = start, previous = 0;
    drawItem(current, hiAttr);
    MouseFunction(console, kShowCursor, enabled);

    int choice = 0;
    bool redraw = false;
    for (;;) {
        if (redraw) {
            MouseFunction(console, kHideCursor, enabled);
            drawItem(previous, leftAttr);
            drawItem(current, hiAttr);
            MouseFunction(console, kShowCursor, enabled);
            redraw = false;
        }

        console.Poll();
        std::string key = console.ReadKey();
        int m1 = kPointer, buttons = 0, x = 0, y = 0;
        MouseCall(console, m1, buttons, x, y, enabled);
        const int col = PixelToCell(x) + 1, row = PixelToCell(y) + 1;

        if (buttons == 2) {
            key = std::string(1, key::kEscape);
        } else if (col > left && col < left + w + 1 && row > top + 2 && row < top + count + 3) {
            const int under = row - top - 2;
            if (buttons == 1 && under != current) {
                // Held over another item, the highlight follows the pointer; a key of this pass is dropped.
                previous = current;
                current = under;
                redraw = true;
                continue;
            }
            if (Releases(console, kLeftButton, enabled) > 0) {
                // The release chooses the item it lands on. When the press was seen the highlight is
                // already there; a click whose press and release arrive together must not choose
                // another item.
                current = under;
                key = std::string(1, key::kEnter);
            } else if (Releases(console, kRightButton, enabled) > 0) {
                key = std::string(1, key::kEscape);
            }
        } else if (Releases(console, kLeftButton, enabled) > 0) {
            Chirp(console, sound);
        }

        if (key.empty()) {
            console.Wait();
        } else if (key == std::string(1, key::kEnter)) {
            // Never an item number the caller does not have, whatever `start` it passed.
            choice = current >= 1 && current <= count ? current : 0;
            break;
        } else if (key == std::string(1, key::kEscape)) {
            choice = 0;
            break;
        } else if (key.size() == 2 && key[0] == '\0' && key[1] == key::kDown) {
            previous = current;
            current = current + 1 > count ? 1 : current + 1;
            redraw = true;
        } else if (key.size() == 2 && key[0] == '\0' && key[1] == key::kUp) {
            previous = current;
            current = current - 1 < 1 ? count : current - 1;
            redraw = true;
        } else {
            Chirp(console, sound);
        }
    }

    CloseWidgetWindow(console, enabled);
    return choice;
}

}  // namespace orb::ui
