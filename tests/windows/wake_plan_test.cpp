// The frame's wait on a made-up clock, with a timer and a plain delay that each wake the program
// a set time late: the frame ends as late as the better of the two leaves it once the first few
// frames have shown which one that is, and never before its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "wake_plan.hpp"

namespace {

constexpr std::int64_t MILLISECOND = 1'000'000;
constexpr std::int64_t FRAME = 33'333'333;

struct MadeUpSystem {
    std::int64_t timer_late = 0;
    std::int64_t plain_delay_late = 0;
    std::int64_t clock = 0;
    int plain_delays = 0;
    int busy_plain_delay = -1;  // the plain delay of this number, from 0, wakes a second late
};

// How late each of the frames ended past its end.
std::vector<std::int64_t> lateness_of_frames(MadeUpSystem& system, bool plain_delay_available = true,
                                             int frames = 60) {
    wake_plan::WakePlan plan{.plain_delay_available = plain_delay_available};
    std::vector<std::int64_t> late;
    for (int frame = 0; frame < frames; ++frame) {
        const std::int64_t end = system.clock + FRAME;
        wake_plan::wait_until(
            plan, end, [&system] { return system.clock; },
            [&system](std::int64_t left) { system.clock += left + system.timer_late; },
            [&system](std::int64_t left) {
                const bool busy = system.plain_delays == system.busy_plain_delay;
                system.clock += left + (busy ? 1'000 * MILLISECOND : system.plain_delay_late);
                ++system.plain_delays;
            });
        EXPECT_GE(system.clock, end) << "frame " << frame << " ended early";
        late.push_back(system.clock - end);
    }
    return late;
}

std::int64_t latest_after_the_first(const std::vector<std::int64_t>& late, int first) {
    return *std::max_element(late.begin() + first, late.end());
}

TEST(WakePlan, ATimerThatWakesLateLeavesTheLastStretchToAPlainDelayThatDoesNot) {
    MadeUpSystem wine{.timer_late = MILLISECOND, .plain_delay_late = MILLISECOND / 10};
    const std::vector<std::int64_t> late = lateness_of_frames(wine);
    EXPECT_LE(latest_after_the_first(late, 20), MILLISECOND / 10) << "the frames still end a timer's lateness late";
}

TEST(WakePlan, ATimerOnTimeIsAllThatIsUsed) {
    MadeUpSystem windows{.timer_late = MILLISECOND / 10, .plain_delay_late = 15 * MILLISECOND};
    const std::vector<std::int64_t> late = lateness_of_frames(windows);
    EXPECT_EQ(windows.plain_delays, 0);
    EXPECT_LE(latest_after_the_first(late, 0), MILLISECOND / 10);
}

TEST(WakePlan, APlainDelayLaterThanTheTimerIsNotTriedAgainSoon) {
    MadeUpSystem coarse{.timer_late = MILLISECOND, .plain_delay_late = 15 * MILLISECOND};
    const std::vector<std::int64_t> late = lateness_of_frames(coarse);
    EXPECT_EQ(coarse.plain_delays, 1);
    EXPECT_LE(latest_after_the_first(late, 20), MILLISECOND);
}

// The machine busy for a second, or a clock that jumped, during one plain delay, its first or a
// later one: the plain delay is not lost for good, and the frames come back on time.
TEST(WakePlan, APlainDelayThatWokeLateOnceIsTriedAgain) {
    for (const int busy : {0, 10}) {
        MadeUpSystem wine{.timer_late = MILLISECOND, .plain_delay_late = MILLISECOND / 10, .busy_plain_delay = busy};
        const std::vector<std::int64_t> late = lateness_of_frames(wine, true, 900);
        EXPECT_LE(latest_after_the_first(late, 600), MILLISECOND / 10)
            << "busy during plain delay " << busy << ": the frames still end a timer's lateness late";
    }
}

TEST(WakePlan, WithoutAPlainDelayTheTimerAlone) {
    MadeUpSystem wine{.timer_late = MILLISECOND, .plain_delay_late = 0};
    const std::vector<std::int64_t> late = lateness_of_frames(wine, false);
    EXPECT_EQ(wine.plain_delays, 0);
    EXPECT_LE(latest_after_the_first(late, 0), MILLISECOND);
}

}  // namespace
