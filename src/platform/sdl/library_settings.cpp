#include "library_settings.hpp"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "log_line.hpp"
#include "log_sink.hpp"

namespace library_settings {
namespace {

// The socket a Wayland compositor listens on when it is the first on the desktop, in
// XDG_RUNTIME_DIR: where the client library connects when WAYLAND_DISPLAY is not set.
constexpr const char* DEFAULT_WAYLAND_SOCKET = "wayland-0";

// What a variable names (a display, a folder): its value when it is set and not empty, else
// nothing.
const char* named(const char* variable) {
    const char* name = std::getenv(variable);
    return name != nullptr && *name != '\0' ? name : nullptr;
}

// A file of the desktop's runtime folder (XDG_RUNTIME_DIR), where its sockets are; nothing
// without one.
std::optional<std::string> in_runtime_folder(const char* name) {
    const char* folder = named("XDG_RUNTIME_DIR");
    if (folder == nullptr) return std::nullopt;
    return std::string{folder} + "/" + name;
}

// Whether a compositor listens on its default socket: a connection to it is taken, or waits
// for the compositor to take it. A socket file left behind by a compositor that has ended
// refuses it, and so does a folder without one.
bool compositor_listens_on_default_socket() {
    const std::optional<std::string> path = in_runtime_folder(DEFAULT_WAYLAND_SOCKET);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!path || path->size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return false;
    const bool listens =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    close(probe);
    return listens;
}

// Where the desktop's message bus listens when its address is not in the environment.
bool desktop_has_a_message_bus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    const std::optional<std::string> bus = in_runtime_folder("bus");
    struct stat found {};
    return bus && stat(bus->c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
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
    if (named("DISPLAY") != nullptr) setenv("XCOMPOSEFILE", "/dev/null", 1);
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
    log_sink::capture_library_messages();
}

DisplayChoice choose_display() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return DisplayChoice::users_driver;
    std::string drivers;
    if (named("DISPLAY") != nullptr) drivers = "x11";
    if (named("WAYLAND_DISPLAY") != nullptr) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        return DisplayChoice::named;
    }
    if (!compositor_listens_on_default_socket()) return DisplayChoice::none;
    // Named for the library, which would otherwise read an empty WAYLAND_DISPLAY as a name.
    setenv("WAYLAND_DISPLAY", DEFAULT_WAYLAND_SOCKET, 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return DisplayChoice::compositor_default;
}

std::string display_in_use(DisplayChoice choice) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return "no display";
    const std::string_view name{driver};
    const char* display = name == "x11"       ? named("DISPLAY")
                          : name == "wayland" ? named("WAYLAND_DISPLAY")
                                              : nullptr;
    if (name == "wayland" && display == nullptr) display = DEFAULT_WAYLAND_SOCKET;  // the user's driver, unnamed
    std::string said = "the " + std::string{name} + " display";
    if (display != nullptr) said += std::string{" "} + display;
    if (choice == DisplayChoice::compositor_default) {
        said += ", the compositor's default (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return said;
}

}  // namespace library_settings
