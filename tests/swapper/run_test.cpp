#include "swapper/run/run.h"

#include <gtest/gtest.h>

#include "tests/swapper/recording_output.h"

namespace orb::swapper {
namespace {

using Lines = std::vector<std::string>;

// Failures 250 to 254 have fixed two-line messages that show no number.
TEST(FailureLines, FixedMessagesNumbersAndPlatformDetail) {
    const std::string working = " ORBENT working directory.  Error!   ";
    EXPECT_EQ(FailureLines(Failure(254)), (Lines{" You are missing ORBENT.DAT from the ", working}));
    EXPECT_EQ(FailureLines(Failure(253)), (Lines{" You are missing SWAP.DAT from the ", working}));
    EXPECT_EQ(FailureLines(Failure(252)), (Lines{" You are missing ORBENT.INI from the ", working}));
    EXPECT_EQ(FailureLines(Failure(251)),
              (Lines{" You are missing HOLISCRN.ZIP from the ", " ORBENT screens directory.    Error!   "}));
    EXPECT_EQ(FailureLines(Failure(250)),
              (Lines{" You are missing your screen from ", " HOLISCRN.ZIP or your screens subdirectory! "}));
    // Without a fixed message or a detail, the number line stands alone.
    EXPECT_EQ(FailureLines(Failure(9)), Lines{"Error  9 "});
    // ENOSPC is 28 on Linux but comes out as 61, so errno values are translated, not printed as
    // they are.
    EXPECT_EQ(FailureLines(FailureFromErrno(ENOSPC, "display/LOGON.BBS")),
              (Lines{"Error  61 ", "display/LOGON.BBS: No space left on device"}));
    // A path from ORBENT.INI with an escape sequence in it is shown, not obeyed, by the terminal.
    EXPECT_EQ(FailureLines(Failure(76, "disp\x1b[2J", "the directory does not exist")),
              (Lines{"Error  76 ", "disp^[[2J: the directory does not exist"}));
}

TEST(ReportError, ClearsThenPrints) {
    testing::RecordingOutput out;
    ReportError(Failure(253), out);
    EXPECT_EQ(out.clears, 1);
    // Two, because 253 has a fixed two-line message.
    EXPECT_EQ(out.lines.size(), 2u);
}

}  // namespace
}  // namespace orb::swapper
