// Nights planned one after the other, as the runs of those nights would plan them: the loop the
// check of the year and the dry run of a later night share.
#pragma once

#include <functional>

#include "common/date.h"
#include "swapper/run/plan.h"

namespace orb::swapper {

Date NextDay(Date day);
bool Before(const Date& a, const Date& b);

// Plans every night from `from` up to `end` (not included), each starting from the rotations the
// night before left in SWAP.DAT (a night that fails leaves them as they were), and hands each
// plan to `each` before the next night is planned. The random draws come from `random`.
void PlanNights(Planner& planner, Date from, Date end, RandomSequence& random, const PlanOptions& options,
                const std::function<void(const Plan&)>& each);

}  // namespace orb::swapper
