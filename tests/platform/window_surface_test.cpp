// The band of rows a frame sends the display: the rows that changed since the frame last shown,
// or all of them once the display's picture is lost. It depends only on the canvas and the copy
// of the last frame, so a buffer of the test's own stands in for the window's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "pixel_buffer.hpp"
#include "window_surface.hpp"

namespace {

// The window's size in the game.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 410;

TEST(WindowSurface, TheChangedRowsAreOneBandFromTheFirstToTheLastAndTheCopyFollows) {
    struct Case {
        const char* name;
        std::vector<int> changed_rows;
        bool picture_lost;
        window_surface::RowBand expected;
    };
    const std::vector<Case> cases = {
        {"no change", {}, false, {0, 0}},
        {"only row 0", {0}, false, {0, 1}},
        {"only the last row", {HEIGHT - 1}, false, {HEIGHT - 1, 1}},
        {"a band in the middle", {100, 250, 180}, false, {100, 151}},
        {"the whole frame after the picture was lost", {200}, true, {0, HEIGHT}},
    };
    for (const Case& c : cases) {
        PixelBuffer buffer(WIDTH, HEIGHT);
        canvas::clear(buffer.canvas, DARKGRAY);
        window_surface::Surface surface;
        surface.canvas = buffer.canvas;
        window_surface::take_changed_rows(surface);  // the first frame, sent whole
        for (int y : c.changed_rows) canvas::fill_rectangle(buffer.canvas, y % WIDTH, y, 1, 1, RED);
        if (c.picture_lost) window_surface::picture_lost(surface);
        const window_surface::RowBand band = window_surface::take_changed_rows(surface);
        EXPECT_EQ(band.first, c.expected.first) << c.name;
        EXPECT_EQ(band.count, c.expected.count) << c.name;
        EXPECT_TRUE(surface.shown == buffer.pixels) << c.name << ": the copy differs from the canvas";
    }
}

}  // namespace
