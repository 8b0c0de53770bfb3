// The layer's one door: every call of raylib.h is answered here, once for every platform, over
// the hooks that each platform supplies (platform_hooks.hpp). The two sequences that take many
// steps in turn, the opening of the window and the end of a frame, read top to bottom.
#include "raylib.h"

#include "drawing_list.hpp"
#include "frame_clock.hpp"
#include "frame_texts.hpp"
#include "keyboard.hpp"
#include "log_line.hpp"
#include "platform_hooks.hpp"

namespace {

// Everything the door holds between the header's calls. The game has one window and draws on
// one thread, so there is one record.
struct Layer {
    unsigned int config_flags = 0;  // from SetConfigFlags, read when the window opens
    bool open = false;              // false: no window, and every call does nothing
    bool close_requested = false;   // close button, quit request, exit key
    drawing_list::Frames drawing;
    frame_texts::Told texts;  // the words last told to a screen reader
    keyboard::Keyboard keys;
    frame_clock::FrameClock clock;
};

Layer& layer() {
    static Layer state;
    return state;
}

// The frame's list of drawing calls, or none without pixels to draw on: the drawing calls then
// do nothing.
drawing_list::List* drawing() {
    Layer& state = layer();
    return platform::surface_canvas().pixels == nullptr ? nullptr : &state.drawing.current;
}

// The input since the last frame becomes the coming frame's, the last thing before the frame
// acts on it, so that it is fresh.
void read_input(Layer& state) {
    if (platform::take_events(state.keys)) state.close_requested = true;
    keyboard::poll(state.keys);
    if (keyboard::is_pressed(state.keys, KEY_ESCAPE) && platform::escape_closes_surface()) {
        state.close_requested = true;
    }
}

void act_on_capture_keys(const keyboard::Keyboard& keys) {
    switch (keyboard::capture_asked(keys)) {
        case keyboard::CaptureAsked::screenshot: platform::save_screenshot(platform::surface_canvas()); break;
        case keyboard::CaptureAsked::recording: platform::start_or_stop_recording(platform::surface_canvas()); break;
        case keyboard::CaptureAsked::nothing: break;
    }
}

void report_target(int fps) { log_line::print(log_line::Level::info, "%s", frame_clock::target_report(fps).c_str()); }

}  // namespace

// The window's opening, in this order:
// 1. the platform's surface (a window on the desktop's display, the page's canvas), and with
//    it the taking of its input;
// 2. the first frame, black;
// 3. the clock, and the first pass of the frame loop;
// 4. the first input;
// 5. what the platform starts once the window shows: the desktop's watch over a lost display,
//    the page's capture buttons;
// 6. the start-up lines.
void InitWindow(int width, int height, const char* title) {
    Layer& state = layer();
    if (state.open) {
        log_line::print(log_line::Level::warning, "a window is open already; the second one is not made");
        return;
    }
    // A window that is not made ends the program, so the warnings that say why wait for the
    // reader of standard output.
    if (width <= 0 || height <= 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: %d x %d pixels is no size for one", width,
                                height);
        return;
    }
    const platform::Opening opening = platform::open_surface(width, height, title);
    if (!opening.opened) return;
    state.open = true;

    canvas::clear(platform::surface_canvas(), BLACK);
    platform::show_frame();
    platform::start_clock();
    frame_clock::start(state.clock, platform::now());
    read_input(state);
    platform::arm_display_loss_watch();
    platform::offer_capture_buttons();
    const char* shown_title = title != nullptr ? title : "";
    if (opening.place.empty()) {
        log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels", shown_title, width, height);
    } else {
        log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels, on %s", shown_title, width, height,
                        opening.place.c_str());
    }
    if ((state.config_flags & FLAG_VSYNC_HINT) != 0) {
        log_line::print(log_line::Level::info, "%s", frame_clock::NO_VERTICAL_SYNC_REPORT);
    }
}

void BeginDrawing(void) {
    if (layer().open) platform::reread_pixel_buffer();
}

// The end of a frame, in this order:
// 1. show it: draw its calls, unless they are those of the frame last shown and the surface
//    still shows it, and hand the surface the pixels, and a screen reader its words if they
//    changed (a frame not drawn has the words of the one last shown);
// 2. wait out the frame, so that it lasts at least the target frame time from the end of the
//    one before, and longer if it was shown later in its pass than the frame shown before it,
//    so that the next is not shown too soon after it (frame_clock.hpp);
// 3. start the next pass, which takes the true length of the frame just ended;
// 4. add the frame to a recording in progress, with that length;
// 5. read the input, the last thing before the next pass acts on it, so that it is fresh;
// 6. act on the capture keys in it.
void EndDrawing(void) {
    Layer& state = layer();
    if (!state.open) return;
    canvas::Canvas& canvas = platform::surface_canvas();
    const bool drawn = drawing_list::draw_frame(state.drawing, canvas, platform::surface_holds_last_frame());
    if (drawn) {
        platform::show_frame();
        if (frame_texts::take_changed(state.texts, state.drawing.shown)) platform::tell_screen_reader(state.texts.lines);
    }
    const std::int64_t shown_at = platform::now();  // or would have been, the picture unchanged
    if (drawn) frame_clock::frame_shown(state.clock, shown_at);
    platform::wait_until(frame_clock::frame_end(state.clock, shown_at));
    frame_clock::begin_pass(state.clock, platform::now());
    platform::add_frame_to_recording(canvas, state.clock.last_frame_seconds);
    read_input(state);
    act_on_capture_keys(state.keys);
}

// The rest of the window's lifetime.

void SetConfigFlags(unsigned int flags) { layer().config_flags = flags; }

bool IsWindowReady(void) { return layer().open; }

bool WindowShouldClose(void) {
    const Layer& state = layer();
    // Without a window there is nothing to run a frame loop for.
    return !state.open || state.close_requested;
}

// Once the platform has let go of what it holds, the whole record starts afresh.
void CloseWindow(void) {
    Layer& state = layer();
    if (!state.open) return;
    platform::stop_recording();
    platform::close_surface();
    state = Layer{};
    log_line::print(log_line::Level::info, "window closed");
}

// Frame pacing.

void SetTargetFPS(int fps) {
    Layer& state = layer();
    frame_clock::set_target_fps(state.clock, fps);
    if (state.open) report_target(fps);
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
