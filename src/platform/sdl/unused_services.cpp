#include "unused_services.hpp"

#include <SDL_hints.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace unused_services {
namespace {

// Where the desktop's message bus listens when its address is not in the environment.
bool desktop_has_a_message_bus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    const char* runtime_folder = std::getenv("XDG_RUNTIME_DIR");
    if (runtime_folder == nullptr) return false;
    struct stat found {};
    return stat((std::string{runtime_folder} + "/bus").c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
}

}  // namespace

void leave_out() {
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

}  // namespace unused_services
