// One mouse driver request through MouseCall, its four registers returned as a value.
#pragma once

#include "ui/console.h"

namespace orb::ui {

struct MouseRegisters {
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
};

// Driver functions the widgets ask for.
namespace mouse_fn {
inline constexpr int kShowCursor = 1;
inline constexpr int kHideCursor = 2;
inline constexpr int kState = 3;        // m2 buttons (1 left, 2 right), m3 x, m4 y
inline constexpr int kPressData = 5;    // m1 buttons, m2 presses since last asked, m3/m4 where
inline constexpr int kReleaseData = 6;  // m1 buttons, m2 releases since last asked, m3/m4 where
}  // namespace mouse_fn

inline MouseRegisters AskMouse(Console& console, int function, int button, int enabled) {
    MouseRegisters r{function, button, 0, 0};
    MouseCall(console, r.m1, r.m2, r.m3, r.m4, enabled);
    return r;
}

inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;

// A driver function whose answer is not needed (show or hide the pointer).
inline void MouseFunction(Console& console, int function, int enabled) { AskMouse(console, function, 0, enabled); }

// How a widget closes: its window goes with the pointer hidden while the screen beneath is put
// back, and the pointer shows again.
inline void CloseWidgetWindow(Console& console, int enabled) {
    MouseFunction(console, mouse_fn::kHideCursor, enabled);
    CloseWindow(console);
    MouseFunction(console, mouse_fn::kShowCursor, enabled);
}

// Releases of `button` since last asked; asking also clears the count.
inline int Releases(Console& console, int button, int enabled) {
    return AskMouse(console, mouse_fn::kReleaseData, button, enabled).m2;
}

// Seconds from `start` to `now`, both times of day; a hold that runs over midnight still counts up.
inline double SecondsSince(double start, double now) {
    double seconds = now - start;
    return seconds < 0 ? seconds + 86400.0 : seconds;
}

}  // namespace orb::ui
