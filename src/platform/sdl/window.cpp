#include "window.hpp"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "canvas.hpp"
#include "display_loss.hpp"
#include "frame_clock.hpp"
#include "keyboard.hpp"
#include "layer_state.hpp"
#include "log_line.hpp"
#include "raylib.h"
#include "texture_handover.hpp"
#include "wayland_window.hpp"
#include "window_captures.hpp"
#include "window_icon.hpp"
#include "window_surface.hpp"

namespace window {
namespace {

void note_window_event(Window& window, window_surface::Surface& surface, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            window.close_requested = true;
            break;
        // The display keeps no copy of the window's pixels: once covered, unmapped or
        // minimised, the picture is gone until the layer sends it again.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            window_surface::picture_lost(surface);
            break;
        default:
            break;
    }
}

}  // namespace

void read_events(Window& window, keyboard::Keyboard& keys, window_surface::Surface& surface) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                keyboard::apply_key_event(keys, event.key);
                break;
            case SDL_QUIT:
                // Also what the library makes of a broken connection to a Wayland compositor.
                display_loss::leave_if_connection_lost(window.handle);
                window.close_requested = true;
                break;
            case SDL_WINDOWEVENT:
                note_window_event(window, surface, event.window);
                break;
            default:
                break;
        }
    }
    keyboard::poll(keys);
    if (keyboard::is_pressed(keys, KEY_ESCAPE)) window.close_requested = true;
}

}  // namespace window

namespace {

// Events the game never reads are dropped at the source instead of queued every frame.
constexpr SDL_EventType IGNORED_EVENTS[] = {
    SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTINPUT, SDL_TEXTEDITING,
};

// Where the desktop's message bus listens when its address is not in the environment.
bool desktop_has_a_message_bus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    const char* runtime_folder = std::getenv("XDG_RUNTIME_DIR");
    if (runtime_folder == nullptr) return false;
    struct stat found {};
    return stat((std::string{runtime_folder} + "/bus").c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
}

// Start-up work that the system library would do for a program that reads text or plays video,
// and the game does not, is left out: most of the time from start to the first frame that is
// not the loading of the libraries themselves went into it. Keyboard layouts and everything the
// window manager is told about the window stay exactly as they are.
void leave_out_unused_services() {
    // The game reads keys, never text: the X library's table of compose sequences for the
    // user's language (thousands of lines, read and parsed at every start) is left empty.
    // Keys still arrive by their place on the keyboard in any layout. Only where the window
    // opens on X11: on Wayland the keyboard library takes an empty file for a broken one and
    // says so on standard error, at every keymap.
    if (std::getenv("DISPLAY") != nullptr) setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Like most games, Plonko lets the screensaver come when nobody plays.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a bus of the desktop's, the bus library would start one of its own for the
    // game (forking a launcher at every start); the game needs none.
    if (!desktop_has_a_message_bus()) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void prepare_library() {
    // Stop signals are the program's business: the library installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Draw into the window's own pixels: no hidden renderer, which would mean software GL here.
    // Where they cannot take the frame, texture_handover.hpp says what the layer does instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    leave_out_unused_services();
    log_line::capture_library_messages();
}

// The desktop's display, from the environment: X11 where DISPLAY is set, Wayland where
// WAYLAND_DISPLAY is. Without either there is no desktop to open a window on, and the
// library's fallbacks (an invisible window in memory, the bare console) would only pretend.
// A driver named in SDL_VIDEODRIVER is the user's own choice and is left alone.
bool choose_display() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

// Closes the library's connection to the display, then lets go of the handlers for losing it.
void quit_library(LayerState& state) {
    SDL_Quit();
    display_loss::remove(state.display_watch);
}

void give_up(LayerState& state, const char* what) {
    log_line::print_waiting(log_line::Level::warning, "no window: %s: %s", what, SDL_GetError());
    window_surface::detach(state.surface);
    if (state.window.handle != nullptr) SDL_DestroyWindow(state.window.handle);
    state.window.handle = nullptr;
    quit_library(state);
}

void report_pacing(const LayerState& state) {
    if ((state.window.config_flags & FLAG_VSYNC_HINT) != 0) {
        log_line::print(log_line::Level::info,
                        "vertical sync asked for, but this drawing path has none: frames are paced by the timer");
    }
}

// A window that cannot be made ends the program, so the warning that says why waits for the
// reader of standard output (see log_line.hpp).
void open_window(LayerState& state, int width, int height, const char* title) {
    if (width <= 0 || height <= 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: %d x %d pixels is no size for one", width,
                                height);
        return;
    }
    prepare_library();
    if (!choose_display()) {
        log_line::print_waiting(log_line::Level::warning,
                                "no window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return;
    }
    display_loss::install(state.display_watch);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log_line::print_waiting(log_line::Level::warning, "no window: no display to show it on: %s", SDL_GetError());
        quit_library(state);
        return;
    }
    // Made hidden, and shown with a watch over its appearance (wayland_window.hpp says why).
    const Uint32 flags = texture_handover::prepare() | SDL_WINDOW_HIDDEN;
    state.window.handle = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (state.window.handle == nullptr) return give_up(state, "the display refused it");
    window_icon::show_on(state.window.handle);
    wayland_window::show(state.window.handle, display_loss::leave_unopened);
    wayland_window::ask_for_fixed_size(state.window.handle, width, height);
    if (!window_surface::attach(state.surface, state.window.handle)) {
        return give_up(state, "it has no pixels to draw in");
    }
    SDL_StopTextInput();
    for (const SDL_EventType ignored : IGNORED_EVENTS) SDL_EventState(ignored, SDL_IGNORE);

    canvas::clear(state.surface.canvas, BLACK);
    window_surface::present(state.surface, state.window.handle);
    frame_clock::sharpen_wake_ups();
    frame_clock::start(state.clock, frame_clock::now());
    window::read_events(state.window, state.keys, state.surface);
    display_loss::window_opened(state.display_watch);
    log_line::print(log_line::Level::info, "window \"%s\" open, %d x %d pixels", title != nullptr ? title : "",
                    width, height);
    report_pacing(state);
}

}  // namespace

void SetConfigFlags(unsigned int flags) { layer().window.config_flags = flags; }

void InitWindow(int width, int height, const char* title) {
    LayerState& state = layer();
    if (window::is_open(state.window)) {
        log_line::print(log_line::Level::warning, "a window is open already; the second one is not made");
        return;
    }
    open_window(state, width, height, title);
}

bool IsWindowReady(void) { return window::is_open(layer().window); }

bool WindowShouldClose(void) {
    const LayerState& state = layer();
    // Without a window there is nothing to run a frame loop for.
    return !window::is_open(state.window) || state.window.close_requested;
}

void CloseWindow(void) {
    LayerState& state = layer();
    if (!window::is_open(state.window)) return;
    window_captures::stop_recording(state.captures);
    window_surface::detach(state.surface);
    SDL_DestroyWindow(state.window.handle);
    quit_library(state);
    state = LayerState{};
    log_line::print(log_line::Level::info, "window closed");
}
