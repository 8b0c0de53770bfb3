// One frame of the loop: BeginDrawing, the keys of the frame, and EndDrawing, which shows the
// frame, polls input and waits out the rest of the frame time.
#include "frame_clock.hpp"
#include "input_events.hpp"
#include "layer_state.hpp"
#include "log_line.hpp"
#include "raylib.h"
#include "window_captures.hpp"
#include "window_surface.hpp"

void SetTargetFPS(int fps) {
    LayerState& state = layer();
    state.target_fps = fps;
    frame_clock::set_target_fps(state.clock, fps);
    if (!window_open(state)) return;
    if (fps > 0) {
        layer_log::line(layer_log::Level::info, "target frame time %.2f ms (%d frames a second)", 1000.0 / fps, fps);
    } else {
        layer_log::line(layer_log::Level::info, "no target frame time: frames run as fast as they are drawn");
    }
}

float GetFrameTime(void) { return layer().clock.last_frame_seconds; }

bool IsKeyDown(int key) { return keyboard::is_down(layer().keys, key); }

bool IsKeyPressed(int key) { return keyboard::is_pressed(layer().keys, key); }

void BeginDrawing(void) {
    LayerState& state = layer();
    if (window_open(state)) window_surface::refresh(state);
}

void EndDrawing(void) {
    LayerState& state = layer();
    if (!window_open(state)) return;
    window_surface::present(state);
    input_events::poll(state);
    window_captures::handle_capture_keys(state);
    frame_clock::end_frame(state.clock);
    window_captures::record_frame(state, state.clock.last_frame_seconds);
}
