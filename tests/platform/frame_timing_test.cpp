// The frame loop's timing in the layer's real window: the frame time the game is fed, and how
// fresh the keys are that a pass acts on. Both are about time, so each bound is on a median or
// on something a slow machine can only make longer, never shorter.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "layer_window.hpp"
#include "raylib.h"

namespace {

using namespace layer_window;
using Clock = std::chrono::steady_clock;

TEST(LayerFrameTiming, FrameTimeIsZeroBeforeTheFirstFrameThenTheTargetAndTheTrueLengthOfAStall) {
    display();
    InitWindow(WIDTH, HEIGHT, TITLE);
    ASSERT_TRUE(IsWindowReady());
    SetTargetFPS(30);
    EXPECT_EQ(GetFrameTime(), 0.0f);
    std::vector<float> frame_times;
    for (int i = 0; i < 60; ++i) {
        frame(draw_known_frame);
        frame_times.push_back(GetFrameTime());
    }
    // A loaded machine can only make a frame longer, never shorter than the target.
    EXPECT_GE(*std::min_element(frame_times.begin(), frame_times.end()), 1.0f / 30.0f - 1e-6f);
    std::nth_element(frame_times.begin(), frame_times.begin() + 30, frame_times.end());
    EXPECT_NEAR(frame_times[30], 1.0f / 30.0f, 0.05f / 30.0f) << "the median of 60 frame times";
    // Each wake-up's lateness adds to its frame: the system may add no slack of its own to it.
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1);

    // A pass that stalls is one long frame, reported as long as it really was.
    BeginDrawing();
    draw_known_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds{150});
    EndDrawing();
    EXPECT_GE(GetFrameTime(), 0.15f);
    CloseWindow();
}

// The key goes in while the layer waits out a frame; the pass right after EndDrawing must see it.
// A try counts only when the key had reached the display well before EndDrawing returned, so a
// helper thread that a busy machine runs late cannot make the test fail.
TEST(LayerFrameTiming, AKeyPressedWhileTheLayerWaitsIsPressedInTheVeryNextPass) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    ASSERT_TRUE(frames_until([] { return !IsKeyDown(KEY_P); }));
    constexpr auto MARGIN = std::chrono::milliseconds{3};
    int counted = 0;
    for (int attempt = 0; attempt < 40 && counted < 5; ++attempt) {
        BeginDrawing();
        draw_known_frame();
        std::atomic<Clock::time_point> sent_at{Clock::time_point::max()};
        std::thread presser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds{8});
            x_client().tap("p");  // returns once the display has taken the key
            sent_at = Clock::now();
        });
        EndDrawing();
        const Clock::time_point returned = Clock::now();
        presser.join();
        const bool pressed = IsKeyPressed(KEY_P);
        if (sent_at.load() + MARGIN <= returned) {
            ++counted;
            EXPECT_TRUE(pressed) << "try " << attempt << ": the key was in "
                                 << std::chrono::duration<double, std::milli>(returned - sent_at.load()).count()
                                 << " ms before EndDrawing returned, and the pass does not see it";
        }
        ASSERT_TRUE(frames_until([] { return !IsKeyDown(KEY_P); }));
    }
    EXPECT_GE(counted, 1) << "the key never went in while the layer waited";
}

}  // namespace
