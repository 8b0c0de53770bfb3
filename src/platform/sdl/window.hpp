// The window's lifetime and its events: opening it on the display, reading what the display
// sends it once a frame, the close request, and closing it again. window.cpp answers the
// header's window calls; this is the part of the layer's record they keep.
#pragma once

#include <SDL_video.h>

#include "keyboard.hpp"
#include "window_surface.hpp"

namespace window {

struct Window {
    unsigned int config_flags = 0;      // from SetConfigFlags, read when the window opens
    SDL_Window* handle = nullptr;       // null: no window, and every call does nothing
    bool close_requested = false;       // close button, quit request, exit key
};

inline bool is_open(const Window& window) { return window.handle != nullptr; }

// Takes every queued event. The key events go to the keyboard, which then polls, so that they
// are the coming frame's keys. The close button, a quit request and Escape, the exit key, ask
// the window to close; a window exposed, mapped or restored has lost its picture, which the
// next frame shows whole.
void read_events(Window& window, keyboard::Keyboard& keys, window_surface::Surface& surface);

}  // namespace window
