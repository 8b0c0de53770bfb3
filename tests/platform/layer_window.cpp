/*
 * Puts the layer's real window on a virtual X display that is started on first use and held in a
 * static until the program ends. Asking for the X client starts the display first, since the
 * client connects by its name. An OpenWindow draws frames until that client finds the window by
 * its title, and captures then go through the id it found. The known frame exists twice, as layer
 * calls and as canvas calls into a plain buffer, so a change to one list of shapes needs the same
 * change in the other.
 */
#include "layer_window.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pixel_buffer.hpp"
#include "wait_for.hpp"

namespace layer_window {

using test_support::Picture;

const test_support::VirtualDisplay& display() {
    // A failed start is kept as an empty optional: the test failure is recorded once, there is no
    // second try, and each later call throws.
    static std::optional<test_support::VirtualDisplay> server = [] {
        std::string error;
        auto started = test_support::VirtualDisplay::start(error);
        if (!started) ADD_FAILURE() << "no virtual display: " << error;
        if (started) started->make_default();
        return started;
    }();
    if (!server) throw std::runtime_error("no virtual display");
    return *server;
}

const test_support::XClient& x_client() {
    static std::optional<test_support::XClient> client = test_support::XClient::connect(display().name());
    if (!client) throw std::runtime_error("cannot connect to the virtual display");
    return *client;
}

void frame(const std::function<void()>& draw) {
    BeginDrawing();
    draw();
    EndDrawing();
}

bool frames_until(const std::function<bool()>& condition, const std::function<void()>& draw) {
    return test_support::wait_for([&] {
        frame(draw);
        return condition();
    }, test_support::GENEROUS_WAIT, std::chrono::milliseconds{0});
}

OpenWindow::OpenWindow() {
    // Called for its effect: the display has to be the process's default before InitWindow looks
    // for one.
    display();
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(WIDTH, HEIGHT, TITLE);
    SetTargetFPS(30);
    // The id stays empty here, which ASSERT_WINDOW_OPEN turns into a test failure.
    if (!IsWindowReady()) return;
    test_support::wait_for([&] {
        frame();
        id = x_client().find_window(TITLE);
        return id.has_value();
    });
    if (id) x_client().focus(*id);
}

OpenWindow::~OpenWindow() { CloseWindow(); }

// Needs an id, so tests check ASSERT_WINDOW_OPEN first.
Picture OpenWindow::capture() const { return x_client().capture(*id); }

void draw_known_frame() {
    ClearBackground(BLACK);
    DrawLine(0, 20, 200, 20, DARKGRAY);
    DrawLine(20, 0, 20, 400, DARKGRAY);
    DrawRectangle(80, -10, 20, 20, GREEN);     // a cell half above the window
    DrawRectangle(350, 400, 20, 20, RED);      // past the right and bottom edges
    DrawRectangle(100, 100, 20, 20, DARKGREEN);
    DrawRectangle(110, 110, 20, 20, RED);      // covers part of the one before
    DrawText("Score: 00000", 240, 100, 20, WHITE);
}

Picture expected_known_frame() {
    PixelBuffer buffer(WIDTH, HEIGHT);
    canvas::clear(buffer.canvas, BLACK);
    canvas::draw_line(buffer.canvas, 0, 20, 200, 20, DARKGRAY);
    canvas::draw_line(buffer.canvas, 20, 0, 20, 400, DARKGRAY);
    // Clipping leaves rows 0 to 9 of this one, and a 10 by 10 corner of the next.
    canvas::fill_rectangle(buffer.canvas, 80, -10, 20, 20, GREEN);
    canvas::fill_rectangle(buffer.canvas, 350, 400, 20, 20, RED);
    canvas::fill_rectangle(buffer.canvas, 100, 100, 20, 20, DARKGREEN);
    canvas::fill_rectangle(buffer.canvas, 110, 110, 20, 20, RED);
    canvas::draw_text(buffer.canvas, "Score: 00000", 240, 100, 20, WHITE);
    return picture_of(buffer.canvas);
}

}  // namespace layer_window
