// What reaches the display: a frame the same as the one before is not sent again, nor even
// drawn again, a frame that changed is, and after the window's picture was lost (unmapped,
// covered) the whole frame is sent again though nothing in it changed. Another client paints a
// mark into the window, which stays exactly as long as the layer sends nothing over it; a mark
// put into the layer's own pixels stays exactly as long as it draws nothing over them.
#include <gtest/gtest.h>

#include <functional>

#include "platform_hooks.hpp"
#include "layer_window.hpp"
#include "raylib.h"

namespace {

using namespace layer_window;
using test_support::Picture;
using test_support::Rgb;
using test_support::WindowId;

constexpr Rgb MARK{1, 2, 3};  // a colour the layer never draws
constexpr int MARK_X = 300;   // black in the known frame
constexpr int MARK_Y = 300;

void paint_mark(WindowId id) { x_client().paint(id, MARK_X, MARK_Y, 20, 20, MARK); }

TEST(LayerShownFrames, AnUnchangedFrameIsNotSentAgainAndALostPictureIsSentWhole) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    const Picture expected = expected_known_frame();
    ASSERT_TRUE(frames_until([&] { return same_picture(window.capture(), expected); }, draw_known_frame));

    paint_mark(*window.id);
    for (int i = 0; i < 5; ++i) frame(draw_known_frame);
    EXPECT_EQ(window.capture().at(MARK_X + 10, MARK_Y + 10), MARK) << "the unchanged frame was sent again";

    const canvas::Canvas& drawn = platform::surface_canvas();
    const auto canvas_pixel = [&drawn] { return drawn.pixels + MARK_Y * drawn.stride + MARK_X; };
    const std::uint32_t canvas_mark = *canvas_pixel() ^ 0x00ffffffu;
    *canvas_pixel() = canvas_mark;
    frame(draw_known_frame);
    EXPECT_EQ(*canvas_pixel(), canvas_mark) << "the unchanged frame was drawn again";

    const auto changed_frame = [] {
        draw_known_frame();
        DrawRectangle(40, 340, 20, 20, GREEN);
    };
    EXPECT_TRUE(frames_until([&] { return window.capture().at(50, 350) == rgb(GREEN); }, changed_frame))
        << "a frame that changed never showed";
    ASSERT_TRUE(frames_until([&] { return window.capture().at(50, 350) == rgb(BLACK); }, draw_known_frame));

    const std::pair<const char*, std::function<void(WindowId)>> losses[] = {
        {"unmapped and mapped again", [](WindowId id) {
             x_client().unmap(id);
             x_client().map(id);
         }},
        {"covered and uncovered", [](WindowId id) { x_client().cover_and_uncover(id); }},
    };
    for (const auto& [what, lose_picture] : losses) {
        paint_mark(*window.id);
        lose_picture(*window.id);
        EXPECT_TRUE(frames_until([&] { return same_picture(window.capture(), expected); }, draw_known_frame))
            << what << ": the picture never came back";
    }
}

}  // namespace
