// The window on the display: made and destroyed, and the events the display sends it, read once
// a frame: the keys, the close request, a lost picture.
#pragma once

#include <SDL_video.h>

#include "keyboard.hpp"
#include "sdl_gamepads.hpp"
#include "window_surface.hpp"

namespace window {

struct Window {
    SDL_Window* handle = nullptr;  // null: no window, and every call does nothing
};

inline bool is_open(const Window& window) { return window.handle != nullptr; }

// Makes the window, hidden, with the flags its drawing path needs; it is shown once it has its
// icon. False when the display refused it.
bool create(Window& window, int width, int height, const char* title, Uint32 flags);

// Gives the hidden window another size, centred again, before its pixels are first asked for.
void resize(Window& window, int width, int height);

// Turns off the events the game never reads, so that they are not queued every frame.
void leave_out_unread_events();

// Takes every queued event: the key events and the gamepads' go to the keys, in order, and the
// gamepads let go of theirs when the window loses the keyboard; a window exposed,
// mapped or restored has lost its picture, which the next frame shows whole. True when the
// close button or a quit request asked the window to close.
bool take_events(const Window& window, keyboard::Keyboard& keys, sdl_gamepads::Gamepads& pads,
                 window_surface::Surface& surface);

// Destroys the window, if there is one.
void destroy(Window& window);

}  // namespace window
