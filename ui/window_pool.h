// The stack of saved screen rectangles behind every pop-up: a fixed 12,288-byte pool of entries,
// each a five-word header (top, left, bottom, right, offset just past its cells) and the saved cells.
// A rectangle covers rows top..bottom + 1 and columns left..right + 2, so the shadow is saved too.
#pragma once

#include <array>
#include <cstdint>

#include "ui/text_page.h"

namespace orb::ui {

class WindowPool {
public:
    static constexpr int kSize = 12288;

    // Saves the rectangle and draws the box; when the pool has no room, neither saves nor draws.
    // Returns whether the window was opened.
    bool Open(TextPage& page, int top, int left, int bottom, int right, int attr, int style, int shadow);
    // Puts back the newest saved rectangle and removes it; nothing when the pool is empty. The
    // close that pairs with a refused open does nothing either, so that it cannot take away the
    // window below, which is still in use.
    void Close(TextPage& page);

    // Number of saved rectangles.
    int Depth() const;
    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kSize> bytes_{};
    // Opens and closes nest; for each open still unpaired, whether the pool refused it.
    static constexpr int kNesting = 64;
    std::array<bool, kNesting> refused_{};
    int nesting_ = 0;
};

}  // namespace orb::ui
