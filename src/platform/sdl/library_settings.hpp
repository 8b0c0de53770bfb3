// What the system library is told, from the environment and for it, before the window opens:
// which of its services the game does without, which display it opens the window on, and that
// its own messages go into the layer's log lines.
#pragma once

namespace library_settings {

// Leaves out what the game does not use (the compose table, a message bus of its own, signal
// handlers, a hidden renderer), lets the screensaver come, and routes the library's messages
// into the log lines. Before the library starts.
void prepare();

// The desktop's display, from the environment: X11 where DISPLAY is set, Wayland where
// WAYLAND_DISPLAY is. False without either: there is no desktop to open a window on, and the
// library's fallbacks (an invisible window in memory, the bare console) would only pretend.
// A driver named in SDL_VIDEODRIVER is the user's own choice and is left alone.
bool choose_display();

}  // namespace library_settings
