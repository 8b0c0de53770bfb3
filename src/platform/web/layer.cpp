// The door of the web layer: every call of raylib.h is answered here, each by handing its
// part's piece of the record to that part. The two sequences that take many parts in turn, the
// canvas's opening and the end of a frame, stand side by side and read top to bottom, in the
// same order as on the desktop.
#include "layer.hpp"

#include "canvas.hpp"
#include "frame_timer.hpp"
#include "log_line.hpp"
#include "page_captures.hpp"
#include "raylib.h"
#include "web_keys.hpp"

LayerState& layer() {
    static LayerState state;
    return state;
}

namespace {

// The frame's list of drawing calls, or none without a canvas: the drawing calls then do nothing.
drawing_list::List* drawing() {
    LayerState& state = layer();
    return !state.element.open ? nullptr : &state.drawing.current;
}

}  // namespace

// The canvas's opening, in this order: the page's canvas with its 2D context; the keys; the
// first black frame; the page's clock and the clock's first pass; the first keys; the page's
// capture buttons.
void InitWindow(int width, int height, const char* title) {
    LayerState& state = layer();
    if (state.element.open) {
        log_line::print(log_line::Level::warning, "a window is open already; the second one is not made");
        return;
    }
    if (width <= 0 || height <= 0) {
        log_line::print(log_line::Level::warning, "no window: %d x %d pixels is no size for one", width, height);
        return;
    }
    if (!canvas_element::open(state.element, width, height, title)) {
        log_line::print(log_line::Level::warning, "no window: the page has no canvas with a 2D context to draw in");
        return;
    }
    web_keys::listen();

    canvas::clear(state.element.canvas, BLACK);
    canvas_element::show(state.element);
    frame_timer::start_page_clock();
    frame_clock::start(state.clock, frame_timer::now());
    web_keys::read_keys(state.keys);
    page_captures::offer_buttons();
    log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels", title != nullptr ? title : "",
                    width, height);
    if ((state.element.config_flags & FLAG_VSYNC_HINT) != 0) frame_timer::report_no_vertical_sync();
}

void BeginDrawing(void) {}

// The end of a frame, in this order:
// 1. show it: draw its calls and hand the canvas the pixels, unless they are those of the
//    frame last shown, which the canvas still holds;
// 2. wait out the frame, so that it lasts at least the target frame time from the end of the
//    one before, giving the browser control meanwhile;
// 3. start the next pass, which takes the true length of the frame just ended;
// 4. read the keys, the last thing before the next pass acts on them, so that they are fresh;
// 5. act on the capture keys among them.
// A recording in progress takes the canvas's frames by itself.
void EndDrawing(void) {
    LayerState& state = layer();
    if (!state.element.open) return;
    if (drawing_list::draw_frame(state.drawing, state.element.canvas, true)) canvas_element::show(state.element);
    frame_timer::wait_out_frame(state.clock);
    frame_clock::begin_pass(state.clock, frame_timer::now());
    web_keys::read_keys(state.keys);
    page_captures::handle_capture_keys(state.keys);
}

// The rest of the canvas's lifetime.

void SetConfigFlags(unsigned int flags) { layer().element.config_flags = flags; }

bool IsWindowReady(void) { return layer().element.open; }

// The page has no window to close: the game ends with its page. Escape does nothing here.
bool WindowShouldClose(void) { return !layer().element.open; }

// Once every part has let go of what it holds, the whole record starts afresh.
void CloseWindow(void) {
    LayerState& state = layer();
    if (!state.element.open) return;
    page_captures::stop_recording();
    canvas_element::close(state.element);
    state = LayerState{};
    log_line::print(log_line::Level::info, "window closed");
}

// Frame pacing.

void SetTargetFPS(int fps) {
    LayerState& state = layer();
    frame_clock::set_target_fps(state.clock, fps);
    if (state.element.open) frame_timer::report_target(fps);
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
