#include "ui/mouse_driver.h"

#include <algorithm>

#include "ui/text_page.h"

namespace orb::ui {
namespace {

// The virtual screen of the 80 x 25 text mode is 640 x 200 pixels; the pointer moves in whole cells.
constexpr int kMaxX = (kCols - 1) * 8;
constexpr int kMaxY = (kRows - 1) * 8;

}  // namespace

void MouseDriver::MoveToCell(int row, int col) {
    x_ = std::clamp((col - 1) * 8, 0, kMaxX);
    y_ = std::clamp((row - 1) * 8, 0, kMaxY);
}

void MouseDriver::Press(int button) {
    if (button < 0 || button > 1) return;
    const int bit = 1 << button;
    if (buttons_ & bit) return;
    buttons_ |= bit;
    auto& c = counts_[static_cast<std::size_t>(button)];
    ++c.presses;
    c.press_x = x_;
    c.press_y = y_;
}

void MouseDriver::Release(int button) {
    if (button < 0 || button > 1) return;
    const int bit = 1 << button;
    if (!(buttons_ & bit)) return;
    buttons_ &= ~bit;
    auto& c = counts_[static_cast<std::size_t>(button)];
    ++c.releases;
    c.release_x = x_;
    c.release_y = y_;
}

void MouseDriver::Call(int& m1, int& m2, int& m3, int& m4) {
    if (!installed_) {
        // No driver behind the interrupt: nothing answers.
        m1 = m2 = m3 = m4 = 0;
        return;
    }
    switch (m1) {
        case 0:  // reset: driver present, two buttons, cursor hidden, counts cleared, pointer centred
            m1 = -1;
            m2 = 2;
            cursor_counter_ = -1;
            counts_ = {};
            x_ = kCols / 2 * 8;
            y_ = kRows / 2 * 8;
            screen_mask_ = 0x77FF;
            cursor_mask_ = 0x7700;
            break;
        case 1:  // show cursor: the counter rises to 0 and no further
            if (cursor_counter_ < 0) ++cursor_counter_;
            break;
        case 2:  // hide cursor
            --cursor_counter_;
            break;
        case 3:
            m2 = buttons_;
            m3 = x_;
            m4 = y_;
            break;
        case 5:    // presses of one button since last asked, and where the last one happened
        case 6: {  // the same for releases
            const bool presses = m1 == 5;
            const int button = m2;
            m1 = buttons_;
            if (button < 0 || button > 1) {
                m2 = m3 = m4 = 0;
                break;
            }
            auto& c = counts_[static_cast<std::size_t>(button)];
            if (presses) {
                m2 = c.presses;
                m3 = c.press_x;
                m4 = c.press_y;
                c.presses = 0;
            } else {
                m2 = c.releases;
                m3 = c.release_x;
                m4 = c.release_y;
                c.releases = 0;
            }
            break;
        }
        case 10:
            if (m2 == 0) {
                screen_mask_ = static_cast<std::uint16_t>(m3);
                cursor_mask_ = static_cast<std::uint16_t>(m4);
            }
            break;
        default:
            break;
    }
}

void MouseDriver::CursorCell(std::uint8_t& ch, std::uint8_t& attr) const {
    const auto cell = static_cast<std::uint16_t>(ch | (attr << 8));
    const auto shown = static_cast<std::uint16_t>((cell & screen_mask_) ^ cursor_mask_);
    ch = static_cast<std::uint8_t>(shown & 0xFF);
    attr = static_cast<std::uint8_t>(shown >> 8);
}

}  // namespace orb::ui
