#include "swapper/reports/plan_nights.h"

#include "common/calendar.h"

namespace orb::swapper {

Date NextDay(Date d) {
    if (++d.day > DaysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

bool Before(const Date& a, const Date& b) {
    return a.year != b.year ? a.year < b.year : a.month != b.month ? a.month < b.month : a.day < b.day;
}

void PlanNights(Planner& planner, Date from, Date end, RandomSequence& random, const PlanOptions& options,
                const std::function<void(const Plan&)>& each) {
    for (Date night = from; Before(night, end); night = NextDay(night)) {
        const Plan plan = planner.PlanDay(night, random, options);
        each(plan);
        planner.CarryForward(plan);
    }
}

}  // namespace orb::swapper
