// An emulation of the PC mouse driver's interface (functions 0, 1, 2, 3, 5, 6, 10), fed with
// pointer events by a console backend. The pointer is in virtual pixels, 8 per text cell.
#pragma once

#include <array>
#include <cstdint>

namespace orb::ui {

class MouseDriver {
public:
    // Whether the backend has a pointer at all; without one, reset (function 0) answers 0.
    void SetInstalled(bool installed) { installed_ = installed; }
    bool installed() const { return installed_; }

    // Events from the backend. Cells count from 1; the pointer goes to the cell's top-left pixel.
    void MoveToCell(int row, int col);
    void Press(int button);  // 0 left, 1 right
    void Release(int button);

    // One driver call: m1 is the function number; the registers are read and written back as the
    // real driver did (AX, BX, CX, DX).
    void Call(int& m1, int& m2, int& m3, int& m4);

    bool cursor_visible() const { return cursor_counter_ == 0; }
    int row() const { return y_ / 8 + 1; }
    int col() const { return x_ / 8 + 1; }
    // How the software text cursor shows over a cell (function 10's masks): the cell's character
    // and attribute ANDed with the screen mask, then XORed with the cursor mask.
    void CursorCell(std::uint8_t& ch, std::uint8_t& attr) const;

private:
    struct Counts {
        int presses = 0, releases = 0;
        int press_x = 0, press_y = 0, release_x = 0, release_y = 0;
    };
    bool installed_ = false;
    int x_ = 0, y_ = 0;
    int buttons_ = 0;  // bit 0 left, bit 1 right
    // The driver's cursor counter: function 1 raises it (never above 0), function 2 lowers it;
    // the cursor shows while it is 0, as with the real driver.
    int cursor_counter_ = -1;
    // The driver's default software cursor inverts the cell.
    std::uint16_t screen_mask_ = 0x77FF, cursor_mask_ = 0x7700;
    std::array<Counts, 2> counts_{};
};

}  // namespace orb::ui
