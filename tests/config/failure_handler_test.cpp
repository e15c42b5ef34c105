/*
 * Drives the failure handler and the print-step wrapper on a scripted console. A failure ends the
 * program through a thrown ProgramEnd, which carries the exit status and the lines for the shell,
 * but a device fault inside a print step offers retry or cancel instead. Keys are queued before
 * the call; a run that exhausts its script leaves the open box on the page to be read. Restart
 * then gives the next run a fresh console and state.
 */
#include "config/failure_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/config/config_fixture.h"
#include "tests/support/page_region.h"

namespace orb::config {
namespace {

class FailureHandlerTest : public ConfigTest {
  protected:
    // What HandleFailure ended the program with.
    ProgramEnd EndOf(const Failure& failure) {
        try {
            HandleFailure(state(), failure);
        } catch (const ProgramEnd& end) {
            return end;
        }
        // ADD_FAILURE records the failure without leaving the function, so a value must still be
        // returned.
        ADD_FAILURE() << "HandleFailure returned";
        return {};
    }
};

TEST_F(FailureHandlerTest, AMissingHolidayDatabaseShowsTheOkBoxAndEndsWithStatusOne) {
    EXPECT_FALSE(Finishes([](ProgramState& s) { HandleFailure(s, Failure(failure::kHolidaysMissing)); }));
    EXPECT_EQ(Text(9, 21, 37), " You are missing ORBENT.DAT from the ");
    EXPECT_EQ(Text(10, 21, 37), " ORBENT working directory.  Error!   ");
    // Background times 16 plus foreground: 31 is bright white on blue.
    EXPECT_EQ(Attr(9, 21), 1 * 16 + 15);

    Restart();
    console().Pause(0.5);  // the box drops type-ahead
    Enter();
    ProgramEnd end = EndOf(Failure(failure::kHolidaysMissing));
    EXPECT_EQ(end.exit_status, 1);
    EXPECT_EQ(console().pool().Depth(), 0);
    EXPECT_EQ(Text(9, 21, 37), std::string(37, ' '));  // the box is gone again
    // The lines left above the shell prompt name the way out: --init, or the kit's database
    // (found beside this build's programs).
    ASSERT_EQ(end.lines.size(), 4u);
    EXPECT_EQ(end.lines[2], "orbent --init DIR --display DISPLAY-DIR");
    const std::string copy = end.lines[3];
    ASSERT_TRUE(copy.starts_with("or copy the starter holiday database into this one: cp ")) << copy;
    // The path starts 4 characters past the start of " cp " and stops 2 short of the end of the
    // line, hence the 6 taken off the length.
    EXPECT_TRUE(std::filesystem::is_regular_file(copy.substr(copy.find(" cp ") + 4, copy.size() - copy.find(" cp ") - 6)))
        << copy;
}

TEST_F(FailureHandlerTest, OtherFailuresWriteErrorAndTheNumberAtTheCursor) {
    console().Color(14, 1);
    console().Locate(12, 5);
    ProgramEnd end = EndOf(Failure(failure::kSubscriptOutOfRange));
    EXPECT_EQ(end.exit_status, 1);
    EXPECT_EQ(end.lines, std::vector<std::string>{"Error  9 "});
    EXPECT_EQ(Text(12, 5, 9), "Error  9 ");
    EXPECT_EQ(Attr(12, 5), 1 * 16 + 14);  // in the current colours
    EXPECT_EQ(console().output_row(), 13);

    Restart();
    console().Locate(3, 1);
    // The detail passed with the failure adds a second line, here on row 4 under the number on row
    // 3.
    end = EndOf(Failure(failure::kPermissionDenied, "SWAP.DAT", "Permission denied"));
    EXPECT_EQ(end.lines, (std::vector<std::string>{"Error  70 ", "SWAP.DAT: Permission denied"}));
    EXPECT_EQ(Text(3, 1, 10), "Error  70 ");
    EXPECT_EQ(Text(4, 1, 27), "SWAP.DAT: Permission denied");
}

TEST_F(FailureHandlerTest, APrinterFaultOffersRetryAndCancel) {
    EXPECT_FALSE(
        Finishes([](ProgramState& s) { RunPrintStep(s, [] { throw Failure(failure::kDeviceFault); }); }));
    // The box is 38 + 2 wide at column 20, its lines centred.
    EXPECT_EQ(Text(9, 22, 38), " Printer ERROR!  Please check that    ");
    EXPECT_EQ(Text(10, 22, 38), " your printer has power or is online! ");
    EXPECT_NE(Text(12, 21, 39).find("< RETRY >"), std::string::npos);
    EXPECT_NE(Text(12, 21, 39).find("< CANCEL >"), std::string::npos);
}

TEST_F(FailureHandlerTest, RetryRunsTheFailedStepAgain) {
    console().Type("r");
    int runs = 0;
    bool done = RunPrintStep(state(), [&] {
        // The first run fails and the queued r answers the box; the second succeeds, so one key is
        // enough.
        if (++runs == 1) throw Failure(failure::kDeviceFault);
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(state().print_cancelled, 0);
    EXPECT_EQ(console().pool().Depth(), 0);
}

TEST_F(FailureHandlerTest, CancelOrEscapeClosesTheTwoInnermostWindowsAndGoesOn) {
    for (const char* key : {"c", "C", "\x1b"}) {
        SCOPED_TRACE(key);
        Restart();
        // Over a pattern, cells that were not restored show up; on a blank page they could go
        // unnoticed.
        testing::FillPattern(console().page());
        ui::OpenWindow(console(), 3, 3, 8, 30, 0x17, 1, 1);
        // Taken with just the outer window open, this is what must reappear after the cancel:
        // three windows less the inner two leaves the depth of 1 checked below.
        const auto under_the_inner_two = testing::Glyphs(console().page(), 1, 1, 25, 80);
        ui::OpenWindow(console(), 5, 10, 12, 50, 0x1F, 2, 1);
        ui::OpenWindow(console(), 7, 15, 9, 40, 0x4F, 1, 0);
        console().Key(key);
        int runs = 0;
        bool done = RunPrintStep(state(), [&] {
            ++runs;
            throw Failure(failure::kDeviceFault);
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(state().print_cancelled, 99);
        EXPECT_EQ(console().pool().Depth(), 1);
        EXPECT_EQ(testing::Glyphs(console().page(), 1, 1, 25, 80), under_the_inner_two);
    }
}

TEST_F(FailureHandlerTest, AnotherFailureDuringPrintingEndsTheProgram) {
    // A full disk offers no retry: the number is written at the fresh console's cursor and
    // ProgramEnd passes out through RunPrintStep.
    EXPECT_THROW(RunPrintStep(state(), [] { throw Failure(failure::kDiskFull, "HOLIDAY.LST", "No space"); }),
                 ProgramEnd);
    EXPECT_EQ(Text(1, 1, 10), "Error  61 ");
}

}  // namespace
}  // namespace orb::config
