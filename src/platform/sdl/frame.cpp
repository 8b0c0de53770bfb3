// A frame's steps: BeginDrawing starts a frame, and EndDrawing is everything that happens at
// the end of one, in order. The parts each step uses do the work; this file only orders it.
#include <SDL_video.h>

#include "drawing_list.hpp"
#include "frame_clock.hpp"
#include "layer_state.hpp"
#include "raylib.h"
#include "window.hpp"
#include "window_captures.hpp"
#include "window_surface.hpp"

void BeginDrawing(void) {
    LayerState& state = layer();
    if (window::is_open(state.window)) window_surface::refresh(state.surface, state.window.handle);
}

// The end of a frame, in this order:
// 1. show it: draw its calls, unless they are those of the frame last shown, and send the
//    display the rows that changed;
// 2. wait out the frame, so that it lasts at least the target frame time from the end of the
//    one before;
// 3. start the next pass, which takes the true length of the frame just ended;
// 4. add the frame to a recording in progress, with that length;
// 5. read the window's events and the keys, the last thing before the next pass acts on them,
//    so that they are fresh;
// 6. act on the capture keys among them.
void EndDrawing(void) {
    LayerState& state = layer();
    if (!window::is_open(state.window)) return;
    if (drawing_list::draw_frame(state.drawing, state.surface.canvas, window_surface::shows_last_frame(state.surface))) {
        window_surface::present(state.surface, state.window.handle);
    }
    frame_clock::wait_out_frame(state.clock);
    frame_clock::begin_pass(state.clock, frame_clock::now());
    window_captures::record_frame(state.captures, state.surface.canvas, state.clock.last_frame_seconds);
    window::read_events(state.window, state.keys, state.surface);
    window_captures::handle_capture_keys(state.captures, state.keys, state.surface.canvas);
}
