// The desktop's hooks (core/platform_hooks.hpp): the window on an X11 or Wayland display
// through SDL2, each hook handing its part's piece of the desktop's record to that part. The
// clock's hooks are answered by the clock itself, in frame_timer.cpp.
#include "platform_hooks.hpp"

#include <SDL.h>

#include "display_loss.hpp"
#include "display_scale.hpp"
#include "library_settings.hpp"
#include "log_line.hpp"
#include "log_sink.hpp"
#include "sdl_gamepads.hpp"
#include "texture_handover.hpp"
#include "wayland_window.hpp"
#include "window.hpp"
#include "window_captures.hpp"
#include "window_icon.hpp"
#include "window_surface.hpp"

namespace platform {
namespace {

// Everything the desktop holds between the header's calls. The program has one window on one
// thread, so there is one record.
struct Desktop {
    window::Window window;
    window_surface::Surface surface;
    window_captures::Captures captures;
    display_loss::Watch display_watch;
    sdl_gamepads::Gamepads gamepads;
};

Desktop& desktop() {
    static Desktop state;
    return state;
}

// Closes the library's connection to the display, then lets go of the handlers for losing it.
void quit_library(Desktop& state) {
    SDL_Quit();
    display_loss::remove(state.display_watch);
}

platform::Opening give_up(Desktop& state, const char* what) {
    log_line::print_waiting(log_line::Level::warning, "no window: %s: %s", what, SDL_GetError());
    window_surface::detach(state.surface);
    window::destroy(state.window);
    quit_library(state);
    return {};
}

}  // namespace

// In this order: the library's settings and the display to use; the watch over a lost display,
// before the library opens it; the window, made hidden, given its icon, shown and held to its
// size, on X11 first given a whole number of the screen's pixels across each of the game's
// where the desktop is scaled (on Wayland the compositor gives it its output's scale); its
// pixels; no queue for the events the game never reads; the gamepads. A window that cannot be made
// ends the program, so the warning that says why waits for the reader of standard output.
Opening open_surface(int width, int height, const char* title) {
    Desktop& state = desktop();
    library_settings::prepare();
    const library_settings::DisplayChoice display = library_settings::choose_display();
    if (display == library_settings::DisplayChoice::none) {
        log_line::print_waiting(log_line::Level::warning,
                                "no window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return {};
    }
    display_loss::install(state.display_watch, state.window.handle, state.captures);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: no display to show it on: %s", SDL_GetError());
        quit_library(state);
        return {};
    }
    const texture_handover::Need texture_need = texture_handover::need();
    if (!window::create(state.window, width, height, title, texture_handover::prepare(texture_need))) {
        return give_up(state, "the display refused it");
    }
    const int scale = display_scale::for_x11_window(state.window.handle, width, height);
    if (scale > 1) window::resize(state.window, width * scale, height * scale);
    window_icon::show_on(state.window.handle);
    SDL_ShowWindow(state.window.handle);
    wayland_window::ask_for_fixed_size(state.window.handle, width, height);
    if (!window_surface::attach(state.surface, state.window.handle, texture_need, width, height)) {
        return give_up(state, "it has no pixels to draw in");
    }
    window::leave_out_unread_events();
    // Without them the game still plays from the keyboard.
    if (!sdl_gamepads::start()) log_line::print(log_line::Level::warning, "no gamepads: %s", SDL_GetError());
    return {.opened = true, .place = library_settings::display_in_use(display)};
}

canvas::Canvas& surface_canvas() { return desktop().surface.canvas; }

void reread_pixel_buffer() {
    Desktop& state = desktop();
    window_surface::refresh(state.surface, state.window.handle);
}

bool surface_holds_last_frame() { return window_surface::shows_last_frame(desktop().surface); }

void show_frame() {
    Desktop& state = desktop();
    window_surface::present(state.surface, state.window.handle);
}

// The window's words are its pixels alone.
void tell_screen_reader(std::string_view) {}

void close_surface() {
    Desktop& state = desktop();
    sdl_gamepads::close_all(state.gamepads);
    window_surface::detach(state.surface);
    window::destroy(state.window);
    quit_library(state);
    state = Desktop{};
}

bool take_events(keyboard::Keyboard& keys) {
    Desktop& state = desktop();
    return window::take_events(state.window, keys, state.gamepads, state.surface);
}

bool escape_closes_surface() { return true; }

void arm_display_loss_watch() { display_loss::window_opened(desktop().display_watch); }

void offer_capture_buttons() {}

void save_screenshot(const canvas::Canvas& canvas) { window_captures::take_screenshot(desktop().captures, canvas); }

void start_or_stop_recording(const canvas::Canvas& canvas) {
    window_captures::start_or_stop_recording(desktop().captures, canvas);
}

void add_frame_to_recording(const canvas::Canvas& canvas, float seconds) {
    window_captures::record_frame(desktop().captures, canvas, seconds);
}

void stop_recording() { window_captures::stop_recording(desktop().captures); }

void write_log_line(const char* line, std::size_t length, bool wait_for_reader) {
    log_sink::write(line, length, wait_for_reader);
}

}  // namespace platform
