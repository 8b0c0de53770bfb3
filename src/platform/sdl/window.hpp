// The window on the display: made and destroyed, and the events the display sends it, read once
// a frame: the keys, the close request, a lost picture.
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

// Makes the window, hidden, with the flags its drawing path needs; it is shown once it has its
// icon. False when the display refused it.
bool create(Window& window, int width, int height, const char* title, Uint32 flags);

// Turns off the events the game never reads, so that they are not queued every frame.
void leave_out_unread_events();

// Takes every queued event. The key events go to the keyboard, which then polls, so that they
// are the coming frame's keys. The close button, a quit request and Escape, the exit key, ask
// the window to close; a window exposed, mapped or restored has lost its picture, which the
// next frame shows whole.
void read_events(Window& window, keyboard::Keyboard& keys, window_surface::Surface& surface);

// Destroys the window, if there is one.
void destroy(Window& window);

}  // namespace window
