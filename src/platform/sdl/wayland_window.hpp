// What the window needs on a Wayland desktop that it gets for free under X11.
//
// The window's pixels: it has none of its own; the frame goes through the library's texture
// (texture_handover.hpp).
//
// Its size: a fixed-size window says so by a smallest and a largest size that are the same; a
// tiling compositor then floats it at that size instead of stretching it over a whole tile.
//
// A compositor that goes away: the library takes a broken connection for a quit request, which
// would end the game as if the player had closed it. The layer asks the connection itself. While
// the window appears, the library waits for the compositor's first answer in a loop that never
// notices a broken connection and would spin for ever: a watch asks the connection meanwhile.
#pragma once

#include <SDL_video.h>

namespace wayland_window {

// Whether the library shows its windows on a Wayland compositor.
bool in_use();

// Shows the window. On Wayland a watch asks the compositor's connection every few milliseconds
// meanwhile, and calls leave, from its own thread, once the connection has broken; leave must
// end the program.
void show(SDL_Window* window, void (*leave)(const char* what_happened));

// On Wayland, asks for the window's fixed size. Nothing elsewhere.
void ask_for_fixed_size(SDL_Window* window, int width, int height);

// Whether the connection to the Wayland compositor has broken. False on X11.
bool connection_lost(SDL_Window* window);

}  // namespace wayland_window
