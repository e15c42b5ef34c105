// Screen arithmetic of the widgets: a real quotient is taken to the nearest integer with halves
// going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), the way an integer assignment of
// the box geometry always rounded. Written out rather than left to the FPU's rounding mode.
#pragma once

#include <cmath>

namespace orb::ui {

inline int Nearest(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    long result = static_cast<long>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return static_cast<int>(result);
}

// The pointer cell of a driver coordinate (8 virtual pixels per cell), counted from 0.
inline int PixelToCell(int pixels) {
    return Nearest(pixels / 8.0);
}

}  // namespace orb::ui
