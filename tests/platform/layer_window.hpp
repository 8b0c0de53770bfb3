// What the tests of the layer's real window share: one private virtual display for the whole
// test program, a test's own X client on it, frames run by hand, the layer's window opened for
// one test, and a known frame with its expected pixels.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "canvas_picture.hpp"
#include "picture.hpp"
#include "raylib.h"
#include "virtual_display.hpp"
#include "x_client.hpp"

namespace layer_window {

inline constexpr int WIDTH = 360;
inline constexpr int HEIGHT = 410;
inline constexpr const char* TITLE = "Plonko layer test";

// The display, started on first use and made this process's own; the test's client on it.
const test_support::VirtualDisplay& display();
const test_support::XClient& x_client();

// One pass: BeginDrawing, the drawing, EndDrawing.
void frame(const std::function<void()>& draw = [] {});

// Runs frames until the condition holds after one, for up to the generous wait.
bool frames_until(const std::function<bool()>& condition, const std::function<void()>& draw = [] {});

// Opens the layer's window for one test, with the keyboard focus, and closes it afterwards.
struct OpenWindow {
    OpenWindow();
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
    ~OpenWindow();

    test_support::Picture capture() const;

    std::optional<test_support::WindowId> id;
};

// A frame with everything whose exact place matters: grid ends, clipping, text.
void draw_known_frame();
test_support::Picture expected_known_frame();

}  // namespace layer_window

#define ASSERT_WINDOW_OPEN(window)                                  \
    ASSERT_TRUE(IsWindowReady());                                   \
    ASSERT_TRUE((window).id.has_value()) << "the window never showed"
