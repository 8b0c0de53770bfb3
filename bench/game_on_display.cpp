/*
 * Starts the game on its own virtual display and times what appears in its window. The constructor
 * brings up the display, then the client connection, then the game, and polls until a known grid
 * pixel has its colour; the other methods rely on the window it found. Callers take a picture with
 * area and pass it to wait_for_change, which reads the same rectangle until the pixels differ. The
 * free functions turn the collected times into percentiles and wrap a benchmark's main, with
 * status 2 for bad arguments and 1 for an exception.
 */
#include "game_on_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "entry.hpp"
#include "raylib.h"
#include "renderer.hpp"
#include "wait_for.hpp"

namespace bench {
namespace {

using namespace test_support;

constexpr Rgb GRID_COLOUR{DARKGRAY.r, DARKGRAY.g, DARKGRAY.b};
constexpr int GRID_SPOT_X = CELL_SIZE;  // the grid line between columns 0 and 1, which no new piece covers
constexpr int GRID_SPOT_Y = CELL_SIZE / 2;
// Between two looks at a changing area: short against a frame, long enough to leave the two
// cores to the game and the X server.
constexpr std::chrono::microseconds LOOK_PAUSE{250};

}  // namespace

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// If this throws, the members built so far are destroyed in reverse order of declaration, so the
// game goes before its folder, the connection and the display.
GameOnDisplay::GameOnDisplay(const std::string& program, int scale) {
    std::string error;
    display_ = scale > 1 ? VirtualDisplay::start(error, "3840x2160x24") : VirtualDisplay::start(error);
    if (!display_) throw std::runtime_error(error);
    client_ = XClient::connect(display_->name());
    if (!client_) throw std::runtime_error("cannot connect to " + display_->name());
    // Set before the game starts, so that the value is there when it first looks; a scale of 2
    // gives 192.
    if (scale > 1) client_->set_resources("Xft.dpi:\t" + std::to_string(96 * scale) + "\n");

    ChildSetup setup;
    setup.working_folder = folder_.path();
    setup.display = display_->name();
    setup.output = ChildStdout::Discarded;
    const Clock::time_point started = Clock::now();
    game_.emplace(std::filesystem::absolute(program).string(), setup);  // it starts in its own folder

    std::optional<WindowId> found;
    const bool shown = wait_for(
        [&] {
            // The window is looked up until it is found once, so window_ms_ keeps the time of the
            // first sighting while later looks only test the pixel.
            if (!found) {
                found = client_->find_window(WINDOW_TITLE);
                if (!found) return false;
                window_ms_ = milliseconds_between(started, Clock::now());
            }
            return client_->pixel_at(*found, GRID_SPOT_X * scale, GRID_SPOT_Y * scale) == GRID_COLOUR;
        },
        std::chrono::seconds{30}, std::chrono::milliseconds{1});
    first_frame_ms_ = milliseconds_between(started, Clock::now());
    if (!shown) throw std::runtime_error("the first frame never showed; the game's standard error:\n" +
                                         game_->standard_error());
    window_ = *found;
    client_->focus(window_);
}

Picture GameOnDisplay::area(int x, int y, int width, int height) const {
    std::optional<Picture> picture = client_->capture_area(window_, x, y, width, height);
    if (!picture) throw std::runtime_error("the game's window cannot be read");
    // Moved out because returning *picture would copy the pixels.
    return std::move(*picture);
}

std::optional<GameOnDisplay::Change> GameOnDisplay::wait_for_change(const Picture& before, int x, int y,
                                                                    std::chrono::milliseconds limit) const {
    const Clock::time_point give_up = Clock::now() + limit;
    while (Clock::now() < give_up) {
        Picture now = area(x, y, before.width, before.height);
        // Stamped after the capture but before the comparison, so comparing adds nothing to the
        // measured time.
        const Clock::time_point seen = Clock::now();
        if (now.pixels != before.pixels) return Change{std::move(now), seen};
        std::this_thread::sleep_for(LOOK_PAUSE);
    }
    return std::nullopt;
}

std::optional<int> GameOnDisplay::close() {
    client_->request_close(window_);
    return game_->wait_for_exit(GENEROUS_WAIT);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1: of 40 values, 0.5 gives rank 20, at index 19. A fraction of 0 gives rank
    // 0, which the clamp raises to 1, the smallest value.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

int run_measurement(int argc, char** argv, const char* name, const char* what, double least, double fallback,
                    const std::function<int(const std::string& program, double number)>& measure) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <path to plonko> [%s, at least %g]\n", name, what, least);
        return 2;
    }
    const double number = argc == 3 ? std::atof(argv[2]) : fallback;
    // Text that is not a number reads as 0 and is refused here when the least is above 0.
    if (number < least) {
        std::fprintf(stderr, "%s: at least %g %s\n", name, least, what);
        return 2;
    }
    try {
        return measure(argv[1], number);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

}  // namespace bench
