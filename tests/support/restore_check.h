// The check every test of a modal widget makes once: run over a page in which every cell differs,
// the widget leaves the page and the window pool as it found them and the mouse cursor shown.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/page_region.h"
#include "ui/console.h"

namespace orb::testing {

// Runs `widget` (a call of the widget, returning its answer) over a patterned page, checks what it
// leaves behind and returns the answer.
template <typename Widget>
int RunOverPattern(ui::Console& console, Widget widget) {
    FillPattern(console.page());
    const auto before = console.page().bytes();
    const int answer = widget();
    EXPECT_EQ(console.page().bytes(), before) << "screen not restored";
    EXPECT_EQ(console.pool().Depth(), 0);
    EXPECT_TRUE(console.mouse().cursor_visible());
    return answer;
}

}  // namespace orb::testing
