// The scale the window shows the game at: whole screen pixels for each game pixel, as the
// monitor's scaling asks, one step smaller where the window would not fit its work area.
#include <gtest/gtest.h>

#include <array>

#include "window_scale.hpp"

namespace {

using window_scale::Size;

constexpr Size CLIENT{360, 410};

struct Case {
    int dpi;
    Size frame;
    Size work_area;
    int scale;
};

TEST(WindowScale, FollowsTheScalingWhereTheWindowFits) {
    constexpr std::array<Case, 9> cases{{
        {96, {16, 39}, {1920, 1040}, 1},   // 100 %
        {120, {18, 46}, {1920, 1040}, 1},  // 125 % rounds down
        {144, {20, 53}, {1920, 1040}, 2},  // 150 % rounds up, and 2 fits
        {144, {20, 53}, {1280, 850}, 1},   // ... but not on a short screen: 873 rows
        {192, {26, 69}, {3840, 2080}, 2},  // 200 %
        {192, {26, 69}, {1024, 720}, 1},   // 200 % on a small work area
        {288, {36, 99}, {3840, 2080}, 3},  // 300 %
        {288, {36, 99}, {3840, 1300}, 2},  // one step down
        {48, {10, 20}, {800, 600}, 1},     // never below 1, even where 1 does not fit
    }};
    for (const Case& each : cases) {
        EXPECT_EQ(window_scale::choose(each.dpi, CLIENT, each.frame, each.work_area), each.scale)
            << each.dpi << " dpi in " << each.work_area.width << " x " << each.work_area.height;
    }
}

TEST(WindowScale, CountsTheFrameAroundTheClientArea) {
    // 2 x 410 = 820 rows of client area: they fit in 860 rows only without a 53-row frame.
    EXPECT_EQ(window_scale::choose(192, CLIENT, {0, 0}, {1920, 860}), 2);
    EXPECT_EQ(window_scale::choose(192, CLIENT, {20, 53}, {1920, 860}), 1);
    EXPECT_EQ(window_scale::choose(192, CLIENT, {20, 40}, {1920, 860}), 2);
}

}  // namespace
