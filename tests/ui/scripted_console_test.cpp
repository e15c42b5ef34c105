/*
 * Checks the scripted console's clock: input comes out in order, a paused key appears only once
 * Wait has moved the timer far enough, and a program that outlasts its script or polls without
 * waiting ends in an exception.
 */
#include "ui/scripted_console.h"

#include <gtest/gtest.h>

namespace orb::ui {
namespace {

TEST(ScriptedConsole, KeysArriveInOrderAndPausedOnesOnlyWhenTheirTimeComes) {
    ScriptedConsole console;
    console.Type("ab");
    console.Extended(key::kDown);
    console.Pause(1.0);
    console.Key("\r");
    EXPECT_EQ(console.ReadKey(), "a");
    EXPECT_EQ(console.ReadKey(), "b");
    EXPECT_EQ(console.ReadKey(), key::Extended(80));
    // Enter is not due yet, so the read returns an empty string and leaves the clock alone.
    EXPECT_EQ(console.ReadKey(), "");
    const double start = console.Timer();
    int waits = 0;
    std::string key;
    while ((key = console.ReadKey()).empty()) {
        console.Wait();
        ++waits;
    }
    EXPECT_EQ(key, "\r");
    EXPECT_NEAR(console.Timer() - start, 1.0, 1e-9);
    EXPECT_EQ(waits, 19);  // 18 whole ticks, then the key's own time
}

TEST(ScriptedConsole, WaitStepsOneTimerTick) {
    ScriptedConsole console(true, true, 100.0);
    console.Wait();
    const double first = console.Timer();
    console.Wait();
    EXPECT_NEAR(console.Timer() - first, 1 / kTicksPerSecond, 1e-9);
}

TEST(ScriptedConsole, ClickHoldsTheButtonForTwoTicks) {
    ScriptedConsole console;
    console.Click(5, 10);
    // Function 3 reports the buttons held and the position. Coordinates count 8 per cell from 0:
    // column 10 gives (10 - 1) * 8 = 72 and row 5 gives 32.
    int m1 = 3, m2 = 0, m3 = 0, m4 = 0;
    MouseCall(console, m1, m2, m3, m4, 1);
    EXPECT_EQ(m2, 1);  // held
    EXPECT_EQ(m3, 72);
    EXPECT_EQ(m4, 32);
    console.Wait();
    console.Wait();
    m1 = 6;
    m2 = 0;
    MouseCall(console, m1, m2, m3, m4, 1);
    EXPECT_EQ(m1, 0);  // released
    EXPECT_EQ(m2, 1);
    EXPECT_EQ(m3, 72);
}

TEST(ScriptedConsole, AProgramWaitingOnAnEmptyScriptFailsInsteadOfHanging) {
    ScriptedConsole console;
    console.Type("x");
    EXPECT_THROW(
        for (;;) {
            console.ReadKey();
            console.Wait();
        },
        ScriptExhausted);
    // The console allows more than 120 * 18 = 2160 waits, about two minutes of ticks, before it
    // throws.
    EXPECT_GT(console.waits(), 120 * 18);
}

TEST(ScriptedConsole, PollingWithoutEverWaitingIsCaught) {
    ScriptedConsole console;
    EXPECT_THROW(for (;;) console.ReadKey(), BusyLoop);
}

}  // namespace
}  // namespace orb::ui
