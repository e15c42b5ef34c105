#include "ui/ok_box.h"

#include <algorithm>

#include "common/utilities.h"
#include "ui/mouse_request.h"
#include "ui/rounding.h"

namespace orb::ui {
namespace {

using mouse_fn::kHideCursor;
using mouse_fn::kShowCursor;

}  // namespace

void OkBox(Console& console, int row, int col, int fg, int bg, int textFg, const std::string& line1,
           const std::string& line2, int& shadow, int enabled, int sound) {
    MouseFunction(console, kHideCursor, enabled);
    Releases(console, kRightButton, enabled);
    Releases(console, kLeftButton, enabled);

    const int w = std::max({static_cast<int>(line1.size()), static_cast<int>(line2.size()), 6});
    const int frameAttr = bg * 16 + fg;
    const int textAttr = bg * 16 + textFg;
    const int buttonAttr = bg * 16 + 15;
    // The button sits centred under the text: " < OK >" with its leading blank at okX.
    const int okX = col + (w + 1) / 2 - 3;
    shadow = 1;
    OpenWindow(console, row, col, row + 5, col + w + 1, frameAttr, 1, shadow);

    TextPage& page = console.page();
    std::string divider(static_cast<std::size_t>(w) + 2, '\xC4');
    divider.front() = '\xC7';
    divider.back() = '\xB6';
    PrintAt(page, divider, row + 3, col, frameAttr);
    PrintAt(page, line1, row + 1, col + 1, textAttr);
    PrintAt(page, line2, row + 2, col + 1, textAttr);
    PrintAt(page, " < OK >", row + 4, okX, buttonAttr);
    MouseFunction(console, kShowCursor, enabled);

    // Keys typed before the box appeared must not acknowledge it unread.
    console.Poll();
    while (!console.ReadKey().empty()) {
    }

    for (;;) {
        console.Poll();
        const std::string key = ToUpper(console.ReadKey());
        const MouseRegisters release = AskMouse(console, mouse_fn::kReleaseData, kLeftButton, enabled);
        if (release.m2 <= 0 && key.empty()) {
            console.Wait();
            continue;
        }
        if (release.m2 > 0) {
            // A click (any key of the same pass is dropped): only the six cells of "< OK >" count.
            const int mc = PixelToCell(release.m3);
            const int mr = PixelToCell(release.m4) + 1;
            if (mr == row + 4 && mc > okX - 1 && mc < okX + 6) break;
            Chirp(console, sound);
            continue;
        }
        if (key == std::string(1, key::kEnter) || key == "O" || key == std::string(1, key::kEscape)) break;
        Chirp(console, sound);
    }

    CloseWidgetWindow(console, enabled);
}

}  // namespace orb::ui
