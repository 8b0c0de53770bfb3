// The door of the layer: every call of raylib.h is answered here, each by handing its part's
// piece of the record to that part. The two sequences that take many parts in turn, the
// window's opening and the end of a frame, stand side by side and read top to bottom.
#include "layer.hpp"

#include <SDL.h>

#include "canvas.hpp"
#include "frame_timer.hpp"
#include "library_settings.hpp"
#include "log_line.hpp"
#include "raylib.h"
#include "texture_handover.hpp"
#include "wayland_window.hpp"
#include "window_icon.hpp"

LayerState& layer() {
    static LayerState state;
    return state;
}

namespace {

// Closes the library's connection to the display, then lets go of the handlers for losing it.
void quit_library(LayerState& state) {
    SDL_Quit();
    display_loss::remove(state.display_watch);
}

void give_up(LayerState& state, const char* what) {
    log_line::print_waiting(log_line::Level::warning, "no window: %s: %s", what, SDL_GetError());
    window_surface::detach(state.surface);
    window::destroy(state.window);
    quit_library(state);
}

// The frame's list of drawing calls, or none without a window: the drawing calls then do nothing.
drawing_list::List* drawing() {
    LayerState& state = layer();
    return state.surface.canvas.pixels == nullptr ? nullptr : &state.drawing.current;
}

}  // namespace

// The window's opening, in this order: the library's settings and the display to use; the
// watch over a lost display, before the library opens it; the window, made hidden, given its
// icon, shown and held to its size; its pixels; the first black frame; the clock's first pass;
// the first events. A window that cannot be made ends the program, so the warning that says why
// waits for the reader of standard output (see log_line.hpp).
void InitWindow(int width, int height, const char* title) {
    LayerState& state = layer();
    if (window::is_open(state.window)) {
        log_line::print(log_line::Level::warning, "a window is open already; the second one is not made");
        return;
    }
    if (width <= 0 || height <= 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: %d x %d pixels is no size for one", width,
                                height);
        return;
    }
    library_settings::prepare();
    if (!library_settings::choose_display()) {
        log_line::print_waiting(log_line::Level::warning,
                                "no window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return;
    }
    display_loss::install(state.display_watch, state.window.handle, state.captures);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: no display to show it on: %s", SDL_GetError());
        quit_library(state);
        return;
    }
    const texture_handover::Need texture_need = texture_handover::need();
    if (!window::create(state.window, width, height, title, texture_handover::prepare(texture_need))) {
        return give_up(state, "the display refused it");
    }
    window_icon::show_on(state.window.handle);
    SDL_ShowWindow(state.window.handle);
    wayland_window::ask_for_fixed_size(state.window.handle, width, height);
    if (!window_surface::attach(state.surface, state.window.handle, texture_need)) {
        return give_up(state, "it has no pixels to draw in");
    }
    window::leave_out_unread_events();

    canvas::clear(state.surface.canvas, BLACK);
    window_surface::present(state.surface, state.window.handle);
    frame_timer::sharpen_wake_ups();
    frame_clock::start(state.clock, frame_timer::now());
    window::read_events(state.window, state.keys, state.surface);
    display_loss::window_opened(state.display_watch);
    log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels", title != nullptr ? title : "",
                    width, height);
    if ((state.window.config_flags & FLAG_VSYNC_HINT) != 0) frame_timer::report_no_vertical_sync();
}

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
    frame_timer::wait_out_frame(state.clock);
    frame_clock::begin_pass(state.clock, frame_timer::now());
    window_captures::record_frame(state.captures, state.surface.canvas, state.clock.last_frame_seconds);
    window::read_events(state.window, state.keys, state.surface);
    window_captures::handle_capture_keys(state.captures, state.keys, state.surface.canvas);
}

// The rest of the window's lifetime.

void SetConfigFlags(unsigned int flags) { layer().window.config_flags = flags; }

bool IsWindowReady(void) { return window::is_open(layer().window); }

bool WindowShouldClose(void) {
    const LayerState& state = layer();
    // Without a window there is nothing to run a frame loop for.
    return !window::is_open(state.window) || state.window.close_requested;
}

// Once every part has let go of what it holds, the whole record starts afresh.
void CloseWindow(void) {
    LayerState& state = layer();
    if (!window::is_open(state.window)) return;
    window_captures::stop_recording(state.captures);
    window_surface::detach(state.surface);
    window::destroy(state.window);
    quit_library(state);
    state = LayerState{};
    log_line::print(log_line::Level::info, "window closed");
}

// Frame pacing.

void SetTargetFPS(int fps) {
    LayerState& state = layer();
    frame_clock::set_target_fps(state.clock, fps);
    if (window::is_open(state.window)) frame_timer::report_target(fps);
}

float GetFrameTime(void) { return layer().clock.last_frame_seconds; }

// The keyboard.

bool IsKeyDown(int key) { return keyboard::is_down(layer().keys, key); }

bool IsKeyPressed(int key) { return keyboard::is_pressed(layer().keys, key); }

// Drawing: each call is only kept in the frame's list.

void ClearBackground(Color color) {
    if (drawing_list::List* list = drawing()) drawing_list::keep_clear(*list, color);
}

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color) {
    if (drawing_list::List* list = drawing()) {
        drawing_list::keep_line(*list, startPosX, startPosY, endPosX, endPosY, color);
    }
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    if (drawing_list::List* list = drawing()) drawing_list::keep_rectangle(*list, posX, posY, width, height, color);
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    if (drawing_list::List* list = drawing()) drawing_list::keep_text(*list, text, posX, posY, fontSize, color);
}
