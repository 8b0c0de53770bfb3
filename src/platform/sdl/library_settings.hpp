// What the system library is told, from the environment and for it, before the window opens:
// which of its services the game does without, which display it opens the window on, and that
// its own messages go into the layer's log lines.
#pragma once

#include <string>

namespace library_settings {

// Leaves out what the game does not use (the compose table, a message bus of its own, signal
// handlers, a hidden renderer), lets the screensaver come, and routes the library's messages
// into the log lines. Before the library starts.
void prepare();

// How the display the window opens on was chosen.
enum class DisplayChoice {
    none,                // no display: DISPLAY and WAYLAND_DISPLAY name none, and no compositor listens
    named,               // the one that DISPLAY names (X11) or WAYLAND_DISPLAY does (Wayland)
    compositor_default,  // neither names one, but a compositor listens on its default socket
    users_driver,        // the driver named in SDL_VIDEODRIVER, the user's own choice, left alone
};

// The desktop's display, from the environment: X11 where DISPLAY names one, Wayland where
// WAYLAND_DISPLAY does; where neither does, a compositor that listens on wayland-0 in
// XDG_RUNTIME_DIR, where the Wayland client library connects by default. None without any of
// these: there is no desktop to open a window on, and the library's fallbacks (an invisible
// window in memory, the bare console) would only pretend.
DisplayChoice choose_display();

// The display the library opened, as the window's start-up line names it: "the x11 display
// :0", "the wayland display wayland-1", and for the compositor's default, why it is the one.
// Once the library has started.
std::string display_in_use(DisplayChoice choice);

}  // namespace library_settings
