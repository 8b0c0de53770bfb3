#include "display_loss.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "failure_exit.hpp"
#include "log_line.hpp"
#include "next_definition.hpp"
#include "wayland_window.hpp"
#include "window_captures.hpp"

namespace display_loss {
namespace {

// The watch installed. Xlib calls the handlers from outside the layer, at any of its calls to
// the display, and hands them nothing of ours: they find here what install was given.
const Watch* installed_watch = nullptr;

// A display lost while the window opens: the library is in the middle of opening it, so only
// the lines are written, and the process ends without running anything more of the library.
[[noreturn]] void leave_unopened(const char* what_happened) {
    log_line::print_waiting(log_line::Level::warning, "no window: %s", what_happened);
    print_failure(NO_WINDOW_MESSAGE);
    _exit(EXIT_FATAL);
}

// Finishes a recording in progress (file writes and a log line only, no call to the display),
// says what happened on standard error and ends the program.
[[noreturn]] void leave(const char* what_happened) {
    if (installed_watch != nullptr) {
        if (installed_watch->window_opening) leave_unopened(what_happened);
        window_captures::stop_recording(*installed_watch->captures);
    }
    print_failure((std::string{what_happened} + "; the game cannot go on").c_str());
    std::exit(EXIT_FATAL);
}

// The connection is gone (the server died or dropped it): nothing more can be shown or read.
int on_lost_connection(Display*) { leave("the connection to the display was lost"); }

bool is_about_the_window(const XErrorEvent& error) {
    SDL_Window* window = installed_watch != nullptr ? *installed_watch->window : nullptr;
    if (window == nullptr || (error.error_code != BadWindow && error.error_code != BadDrawable)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
           info.info.x11.display == error.display && info.info.x11.window == error.resourceid;
}

// A request the server refused. One about the game's window, which no longer exists, means
// another program destroyed it. Anything else is reported and the game goes on, where Xlib's
// own handler would end it.
int on_refused_request(Display*, XErrorEvent* error) {
    if (is_about_the_window(*error)) leave("the window was destroyed by another program");
    log_line::print(log_line::Level::warning, "the display refused a request (error %d, request %d.%d)",
                    error->error_code, error->request_code, error->minor_code);
    return 0;
}

}  // namespace
}  // namespace display_loss

// Wayland has no handler for a lost connection: the library's waits on the compositor fail,
// and the system's SDL 2.26 does not always look. It reads the compositor's answers that never
// came (a crash at start-up) or waits for them for ever (a loop that spins). The program's own
// definitions of the two waits come before the Wayland client library's, so the library's calls
// land here and go on to the client library unchanged; a wait that fails while the handlers are
// installed leaves as Xlib's handler of a lost connection does.
struct wl_display;

namespace {

int leave_if_failed(int result) {
    if (result < 0 && display_loss::installed_watch != nullptr) {
        display_loss::leave("the connection to the display was lost");
    }
    return result;
}

}  // namespace

extern "C" int wl_display_roundtrip(wl_display* display) {
    static const auto client_library = next_definition<int (*)(wl_display*)>("wl_display_roundtrip");
    return leave_if_failed(client_library != nullptr ? client_library(display) : -1);
}

extern "C" int wl_display_dispatch(wl_display* display) {
    static const auto client_library = next_definition<int (*)(wl_display*)>("wl_display_dispatch");
    return leave_if_failed(client_library != nullptr ? client_library(display) : -1);
}

namespace display_loss {

void install(Watch& watch, SDL_Window* const& window, window_captures::Captures& captures) {
    if (watch.installed) return;
    watch.window = &window;
    watch.captures = &captures;
    installed_watch = &watch;
    watch.previous_error_handler = reinterpret_cast<void (*)()>(XSetErrorHandler(on_refused_request));
    watch.previous_io_error_handler = reinterpret_cast<void (*)()>(XSetIOErrorHandler(on_lost_connection));
    watch.installed = true;
    watch.window_opening = true;
}

void window_opened(Watch& watch) { watch.window_opening = false; }

void leave_if_connection_lost(SDL_Window* window) {
    if (wayland_window::connection_lost(window)) leave("the connection to the display was lost");
}

void remove(Watch& watch) {
    if (!watch.installed) return;
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(watch.previous_error_handler));
    XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(watch.previous_io_error_handler));
    installed_watch = nullptr;
    watch = Watch{};
}

}  // namespace display_loss
