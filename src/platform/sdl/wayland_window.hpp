// What the window needs on a Wayland desktop that it gets for free under X11.
//
// The window's pixels: it has none of its own; the frame goes through the library's texture
// (texture_handover.hpp).
//
// Its size: a fixed-size window says so by a smallest and a largest size that are the same; a
// tiling compositor then floats it at that size instead of stretching it over a whole tile.
//
// A compositor that goes away: the library takes a broken connection for a quit request, which
// would end the game as if the player had closed it. The layer asks the connection itself; the
// library's own waits on a broken connection are guarded where a lost display is
// (display_loss.hpp).
//
// A keyboard that comes or goes as the game starts: the library asks the keyboard library
// about it too early, and the calls it makes are guarded here.
#pragma once

#include <SDL_video.h>

namespace wayland_window {

// Whether the library shows its windows on a Wayland compositor.
bool in_use();

// On Wayland, asks for the window's fixed size. Nothing elsewhere.
void ask_for_fixed_size(SDL_Window* window, int width, int height);

// Whether the connection to the Wayland compositor has broken. False on X11.
bool connection_lost(SDL_Window* window);

}  // namespace wayland_window
