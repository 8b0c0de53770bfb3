#include "wake_plan.hpp"

#include <algorithm>

namespace wake_plan {

std::int64_t timer_lead(const WakePlan& plan) {
    if (!plan.plain_delay_available || plan.timer_lateness < LATE_TIMER_NANOSECONDS) return 0;
    if (plan.plain_delay_lateness >= plan.timer_lateness) return 0;
    return std::min(plan.timer_lateness + SPREAD_NANOSECONDS, LONGEST_LEAD_NANOSECONDS);
}

void begin_wait(WakePlan& plan) {
    const bool left_alone = plan.plain_delay_lateness >= 0 && plan.plain_delay_lateness >= plan.timer_lateness;
    if (!left_alone) {
        plan.waits_without_plain_delay = 0;
        return;
    }
    if (++plan.waits_without_plain_delay < RETRY_AFTER_WAITS) return;
    plan.waits_without_plain_delay = 0;
    plan.plain_delay_lateness = -1;  // its next wake-up alone says how late it is now
}

namespace {

void average_in(std::int64_t& average, std::int64_t aimed, std::int64_t woke) {
    const std::int64_t late = std::max<std::int64_t>(woke - aimed, 0);
    average += (late - average) / 8;  // a few frames' memory
}

}  // namespace

void timer_woke(WakePlan& plan, std::int64_t aimed, std::int64_t woke) {
    // A wake-up before the moment aimed at (the window's message) says nothing of the timer.
    if (woke < aimed) return;
    average_in(plan.timer_lateness, aimed, std::min(woke, aimed + LONGEST_LEAD_NANOSECONDS));
}

void plain_delay_woke(WakePlan& plan, std::int64_t end, std::int64_t woke) {
    if (plan.plain_delay_lateness < 0) {
        plan.plain_delay_lateness = std::max<std::int64_t>(woke - end, 0);
    } else {
        average_in(plan.plain_delay_lateness, end, woke);
    }
}

}  // namespace wake_plan
