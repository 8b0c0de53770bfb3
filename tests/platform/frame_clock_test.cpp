// Frame pacing against a made-up clock, where every time is exact: where each frame ends and
// what the frame time says. Then one check on the real clock that the wait really sleeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame_clock.hpp"
#include "platform_hooks.hpp"

namespace {

constexpr std::int64_t MS = 1'000'000;           // one millisecond in nanoseconds
constexpr std::int64_t FRAME = 33'333'334;       // 1/30 s, rounded up to whole nanoseconds
constexpr std::int64_t LATER_START = 5'000 * MS;  // a clock that has run for a while already

// One pass of the frame loop: how long it draws (and shows, if it shows its frame), and how late
// the sleep at its end wakes up.
struct Pass {
    std::int64_t drawing = 2 * MS;
    std::int64_t late_wake = 0;
    bool shown = true;
};

// Where each frame ended, counted from the first pass's start, and the frame time after it.
struct Ended {
    std::int64_t at;
    std::int64_t frame_time;
    friend bool operator==(const Ended&, const Ended&) = default;
};
std::ostream& operator<<(std::ostream& out, const Ended& ended) {
    return out << "{end " << static_cast<double>(ended.at) / MS << " ms, frame "
               << static_cast<double>(ended.frame_time) / MS << " ms}";
}

std::int64_t nanoseconds(float seconds) { return static_cast<std::int64_t>(static_cast<double>(seconds) * 1e9 + 0.5); }

struct Case {
    const char* what;
    int fps;
    std::int64_t first_pass_at;
    std::vector<Pass> passes;
    std::vector<Ended> expected;
};

// Runs the passes as the layer does: draw and show, frame_end, sleep until then (waking late by
// the pass's amount), begin the next pass. With pacing, every two frames shown follow each other
// no sooner than a frame less the slack, whatever the passes draw in.
std::vector<Ended> run(const Case& c) {
    frame_clock::FrameClock clock;
    frame_clock::start(clock, c.first_pass_at);
    frame_clock::set_target_fps(clock, c.fps);
    EXPECT_EQ(clock.last_frame_seconds, 0.0f) << c.what << ": no frame has ended yet";
    std::vector<Ended> ended;
    std::int64_t time = c.first_pass_at;
    std::int64_t last_shown = -1;
    for (const Pass& pass : c.passes) {
        const std::int64_t shown_at = time + pass.drawing;
        if (pass.shown) {
            frame_clock::frame_shown(clock, shown_at);
            if (c.fps > 0 && last_shown >= 0) {
                EXPECT_GE(shown_at - last_shown, FRAME - frame_clock::SHOWN_SLACK_NANOSECONDS)
                    << c.what << ": pass " << ended.size() + 1 << " shown too soon after the frame before";
            }
            last_shown = shown_at;
        }
        const std::int64_t end = frame_clock::frame_end(clock, shown_at);
        EXPECT_GE(end, shown_at) << c.what;
        time = end > shown_at ? end + pass.late_wake : shown_at;
        frame_clock::begin_pass(clock, time);
        ended.push_back({time - c.first_pass_at, nanoseconds(clock.last_frame_seconds)});
    }
    return ended;
}

// Frame times go through a 32-bit float: equal to within a microsecond.
bool close_enough(const std::vector<Ended>& got, const std::vector<Ended>& expected) {
    if (got.size() != expected.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].at != expected[i].at) return false;
        if (std::llabs(got[i].frame_time - expected[i].frame_time) > 1'000) return false;
    }
    return true;
}

TEST(FrameClock, EachFrameLastsAtLeastTheTargetFromTheEndOfTheOneBefore) {
    constexpr std::int64_t LATE = 300'000;  // every wake-up 0.3 ms late, as a loaded system does
    constexpr std::int64_t LONG = 100 * MS;
    const Case cases[] = {
        {"steady frames: each a whole frame and the wake-up's lateness",
         30, LATER_START,
         {{2 * MS, LATE}, {2 * MS, LATE}, {2 * MS, LATE}, {2 * MS, LATE}},
         {{FRAME + LATE, FRAME + LATE}, {2 * (FRAME + LATE), FRAME + LATE}, {3 * (FRAME + LATE), FRAME + LATE},
          {4 * (FRAME + LATE), FRAME + LATE}}},
        {"one long frame, shown: reported long, the next held back to be shown a frame less the "
         "slack after it, whole frames after that and no burst of short ones",
         30, LATER_START,
         {{}, {}, {LONG}, {}, {}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {3 * FRAME + LONG - 3 * MS, FRAME + LONG - 3 * MS},
          {4 * FRAME + LONG - 3 * MS, FRAME}, {5 * FRAME + LONG - 3 * MS, FRAME}}},
        {"one long frame that shows nothing: reported long, ends at once, whole frames after it",
         30, LATER_START,
         {{}, {}, {LONG, 0, false}, {}, {}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {2 * FRAME + LONG, LONG},
          {3 * FRAME + LONG, FRAME}, {4 * FRAME + LONG, FRAME}}},
        {"a frame shown 4 ms into its pass after one shown at 0.3 ms: its frame 2.7 ms longer, so "
         "that the next, shown at 0.3 ms again, comes a frame less the slack after it",
         30, LATER_START,
         {{300'000}, {300'000}, {4 * MS}, {300'000}, {300'000}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {3 * FRAME + 2'700'000, FRAME + 2'700'000},
          {4 * FRAME + 2'700'000, FRAME}, {5 * FRAME + 2'700'000, FRAME}}},
        {"shown up to the slack later than the frame before: not held back",
         30, LATER_START,
         {{300'000}, {1'300'000}, {300'000}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {3 * FRAME, FRAME}}},
        {"steady slow drawing, 25 ms a frame: never held back",
         30, LATER_START,
         {{25 * MS}, {25 * MS}, {25 * MS}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {3 * FRAME, FRAME}}},
        {"frames that show nothing between two shown: the later shown as far into its pass as the "
         "earlier, not held back",
         30, LATER_START,
         {{2 * MS}, {100'000, 0, false}, {100'000, 0, false}, {2 * MS}, {}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}, {3 * FRAME, FRAME}, {4 * FRAME, FRAME}, {5 * FRAME, FRAME}}},
        {"a wake-up later than a whole frame: reported long, whole frames after it",
         30, LATER_START,
         {{}, {2 * MS, LONG}, {}, {}},
         {{FRAME, FRAME}, {2 * FRAME + LONG, FRAME + LONG}, {3 * FRAME + LONG, FRAME},
          {4 * FRAME + LONG, FRAME}}},
        {"one wake-up late, the next on time: the frame after the late one is still a whole frame",
         30, LATER_START,
         {{}, {2 * MS, 30 * MS}, {}, {}},
         {{FRAME, FRAME}, {2 * FRAME + 30 * MS, FRAME + 30 * MS}, {3 * FRAME + 30 * MS, FRAME},
          {4 * FRAME + 30 * MS, FRAME}}},
        {"a target of 0: no waiting, a frame ends when it is drawn",
         0, LATER_START,
         {{5 * MS}, {7 * MS}, {1 * MS}},
         {{5 * MS, 5 * MS}, {12 * MS, 7 * MS}, {13 * MS, 1 * MS}}},
        {"a first frame on a clock that starts at 0",
         30, 0,
         {{}, {}},
         {{FRAME, FRAME}, {2 * FRAME, FRAME}}},
    };
    for (const Case& c : cases) {
        const std::vector<Ended> got = run(c);
        EXPECT_TRUE(close_enough(got, c.expected)) << c.what << "\n  got:      " << testing::PrintToString(got)
                                                   << "\n  expected: " << testing::PrintToString(c.expected);
    }
}

TEST(FrameClock, TheRealWaitSleepsUntilTheFrameEnds) {
    frame_clock::FrameClock clock;
    frame_clock::start(clock, platform::now());
    frame_clock::set_target_fps(clock, 40);
    const std::int64_t first = clock.pass_start;
    for (int frame = 1; frame <= 3; ++frame) {
        platform::wait_until(frame_clock::frame_end(clock, platform::now()));
        frame_clock::begin_pass(clock, platform::now());
        EXPECT_GE(clock.pass_start - first, frame * 25'000'000) << "frame " << frame << " ended early";
    }
}

}  // namespace
