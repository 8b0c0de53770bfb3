// Frame pacing without a window. Only lower bounds are checked: a slow machine makes frames
// longer, never shorter.
#include <gtest/gtest.h>

#include "frame_clock.hpp"

namespace {

TEST(FrameClock, FrameTimeIsZeroUntilTheFirstFrameEnds) {
    frame_clock::FrameClock clock;
    frame_clock::set_target_fps(clock, 30);
    frame_clock::start(clock);
    EXPECT_EQ(clock.last_frame_seconds, 0.0f);
}

TEST(FrameClock, EachFrameLastsAtLeastTheTargetTimeWaitIncluded) {
    frame_clock::FrameClock clock;
    frame_clock::set_target_fps(clock, 40);
    frame_clock::start(clock);
    std::int64_t previous_end = clock.frame_start;
    for (int frame = 0; frame < 5; ++frame) {
        frame_clock::end_frame(clock);
        EXPECT_GE(clock.last_frame_seconds, 1.0f / 40.0f);
        EXPECT_GE(clock.frame_start - previous_end, 25'000'000) << "the next frame starts after the wait";
        previous_end = clock.frame_start;
    }
}

}  // namespace
