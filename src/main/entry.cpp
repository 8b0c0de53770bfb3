#include "entry.hpp"

#include <cstring>
#include <string>

#include "controls.hpp"
#include "fatal_error.hpp"
#include "game.hpp"
#include "kind_supply.hpp"
#include "raylib.h"
#include "renderer.hpp"
#include "stop_signals.hpp"

namespace {

// Closes the window when the run leaves its scope, however it leaves.
struct OpenWindow {
    OpenWindow() = default;
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
    ~OpenWindow() {
        CloseWindow();
        call_off_stop_watch();  // nothing of the display is left to wait on
    }
};

int fail(const std::string& message) {
    print_failure(message.c_str());
    return EXIT_FATAL;
}

void run_frame_loop() {
    Game game = Game::new_game();
    Timers timers;
    // Nothing in the loop waits or reads the system's input itself: the EndDrawing that ends
    // draw_game shows the frame, waits until at least 1/30 s has passed since the last one and
    // then polls the keys. The next pass's WindowShouldClose, GetFrameTime and key tests read
    // what that call left, so they act on keys that are fresh. The window asks to close for
    // Escape and its close button, the process is asked to stop by a signal; either ends the
    // loop after the frame in progress.
    while (!WindowShouldClose() && !stop_requested()) {
        const float dt = GetFrameTime();
        update_frame(game, timers, dt);
        draw_game(game);
    }
}

}  // namespace

int run_plonko() {
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_TITLE);
    if (!IsWindowReady()) {
        call_off_stop_watch();  // nothing of the display is left to wait on
        return fail(NO_WINDOW_MESSAGE);
    }
    SetTargetFPS(TARGET_FPS);
    try {
        const OpenWindow window;
        run_frame_loop();  // the game is released when it returns, before the window closes
    } catch (const FatalError& error) {
        return fail(error.message);
    } catch (const EntropyUnavailable& error) {
        return fail(std::string("cannot seed the random generator from the system's entropy source: ") +
                    std::strerror(error.error_number));
    }
    return 0;
}
