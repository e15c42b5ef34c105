// Rounding as the toolkit's layout arithmetic does it: to the nearest integer, a half going to the
// even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), the way BASIC's integer conversion rounds.
#pragma once

#include <cmath>

namespace orb::ui {

inline int Nearest(double value) {
    double below = std::floor(value);
    double fraction = value - below;
    if (fraction > 0.5) return static_cast<int>(below) + 1;
    if (fraction < 0.5) return static_cast<int>(below);
    return static_cast<int>(std::fmod(below, 2.0) == 0.0 ? below : below + 1);
}

// A pointer coordinate in virtual pixels (8 per cell) as a cell number counted from 1.
inline int PixelToCell(int pixels) { return Nearest(pixels / 8.0) + 1; }

}  // namespace orb::ui
