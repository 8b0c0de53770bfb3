#include "library_settings.hpp"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "log_line.hpp"

namespace library_settings {
namespace {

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

}  // namespace

void prepare() {
    // Stop signals are the program's business: the library installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Draw into the window's own pixels: no hidden renderer, which would mean software GL here.
    // Where they cannot take the frame, texture_handover.hpp says what the layer does instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    leave_out_unused_services();
    log_line::capture_library_messages();
}

bool choose_display() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

}  // namespace library_settings
