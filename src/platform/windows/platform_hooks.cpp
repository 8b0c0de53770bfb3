// Windows' hooks (core/platform_hooks.hpp): the window through the Win32 interface and GDI, each
// hook handing its part's piece of the program's record to that part. The clock's hooks are
// answered by the clock itself, in frame_timer.cpp.
#include "platform_hooks.hpp"

#include <string>

#include "background_output.hpp"
#include "log_line.hpp"
#include "waiting_output.hpp"
#include "window.hpp"
#include "window_captures.hpp"
#include "xinput_gamepads.hpp"
#include "xinput_library.hpp"

namespace platform {
namespace {

// The window the program holds between the header's calls: one window on one thread, and the
// gamepads, whose library is loaded when the game first looks for one.
struct Desktop {
    window::Window window;
    xinput_gamepads::Gamepads pads;
    bool pads_library_looked_for = false;
};

Desktop& desktop() {
    static Desktop state;
    return state;
}

// The session's end: the recording in progress is finished before the system ends the program.
void finish_before_the_session_ends() { window_captures::stop_recording(); }

}  // namespace

// A window that cannot be made ends the program, so the warning that says why waits for the
// reader of standard output.
Opening open_surface(int width, int height, const char* title) {
    Desktop& state = desktop();
    std::string error;
    if (!window::create(state.window, width, height, title, error)) {
        log_line::print_waiting(log_line::Level::warning, "no window: the system refused it: %s", error.c_str());
        return {};
    }
    state.window.on_session_end = finish_before_the_session_ends;
    return {.opened = true, .place = "the Windows desktop, each pixel shown " + std::to_string(state.window.scale) +
                                         " x " + std::to_string(state.window.scale)};
}

canvas::Canvas& surface_canvas() { return desktop().window.canvas; }

void reread_pixel_buffer() {}

// The window repaints itself from the frame last shown, whatever covered it.
bool surface_holds_last_frame() { return true; }

void show_frame() { window::present(desktop().window); }

// The window's words are its pixels alone.
void tell_screen_reader(std::string_view) {}

void close_surface() {
    Desktop& state = desktop();
    window::destroy(state.window);
    state = Desktop{};
}

bool take_events(keyboard::Keyboard& keys) {
    Desktop& state = desktop();
    const bool close_asked = window::take_keys(state.window, keys);
    if (state.window.has_keyboard && !state.pads_library_looked_for) {
        state.pads.read = xinput_library::load();
        state.pads_library_looked_for = true;
    }
    if (state.window.devices_changed) xinput_gamepads::devices_changed(state.pads);
    state.window.devices_changed = false;
    xinput_gamepads::poll(state.pads, keys, now(), state.window.has_keyboard);
    return close_asked;
}

bool escape_closes_surface() { return true; }

void arm_display_loss_watch() {}

void offer_capture_buttons() {}

// The captures keep their own record (window_captures.hpp).
void save_screenshot(const canvas::Canvas& canvas) { window_captures::take_screenshot(canvas); }
void start_or_stop_recording(const canvas::Canvas& canvas) { window_captures::start_or_stop_recording(canvas); }
void add_frame_to_recording(const canvas::Canvas& canvas, float seconds) { window_captures::record_frame(canvas, seconds); }
void stop_recording() { window_captures::stop_recording(); }

// Standard output is whatever the program was given: a console, a file or a pipe, or nothing. A
// line that may not make the game wait is handed to the background writer.
void write_log_line(const char* line, std::size_t length, bool wait_for_reader) {
    if (wait_for_reader) {
        waiting_output::write_line(line, length);
    } else {
        background_output::post(line, length);
    }
}

}  // namespace platform
