// A run that fails after it has begun changing display files (the disk filling at the second
// target). SWAP.DAT then still records the step of every target already done, so that the next run
// goes on from there rather than showing those screens again, and the run's last lines say which
// targets changed and which kept their screens.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/failure.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

// How far a run got: `done` targets (in order, from the first) applied whole, and `written` new
// display files of the next one in place when it failed. `kept` marks the targets that kept their
// screens although their plan installed (no copy of the board's own could be kept).
struct RunProgress {
    std::size_t done = 0;
    int written = 0;
    std::array<bool, kTargetCount> kept{};
};

// The failure a run stopped on, with the lines that follow its own.
class StoppedMidway : public Failure {
  public:
    StoppedMidway(const Failure& failure, std::vector<std::string> lines)
        : Failure(failure), lines_(std::move(lines)) {}
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// After `failure` stopped applying `plan` at `progress`: SWAP.DAT written with the new Last Copied
// words of the targets done and the old ones of the rest (unless every target was done, when it
// was SWAP.DAT's own save that failed), and the failure returned with the lines naming the targets.
StoppedMidway RecordStepsDone(const Plan& plan, const RunProgress& progress, const Failure& failure);

}  // namespace orb::swapper
