// What the window needs on a Wayland desktop that it gets for free under X11.
//
// The window's pixels: the library has no pixel buffer of its own for a Wayland window. It
// offers one through a texture of one of its renderers, which the layer otherwise turns off, so
// on Wayland that offer is taken: the frame is still drawn in software into plain pixels, and
// the library uploads them to a texture and hands that to the compositor.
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

#include <string>

namespace wayland_window {

// Whether the library shows its windows on a Wayland compositor.
bool in_use();

// Before the window's pixels are first asked for: on Wayland, takes the library's texture
// framebuffer and asks for the window's fixed size. Nothing elsewhere.
void prepare(SDL_Window* window, int width, int height);

// Shows the window. On Wayland a watch asks the compositor's connection every few milliseconds
// meanwhile, and calls leave, from its own thread, once the connection has broken; leave must
// end the program.
void show(SDL_Window* window, void (*leave)(const char* what_happened));

// How the finished frame reaches the display, for the start-up line: "the rows that changed
// sent to the x11 display", or, through a texture, "a frame with rows that changed uploaded
// whole to a texture of the library's opengl renderer and handed to the wayland display".
std::string handover(SDL_Window* window);

// Whether the connection to the Wayland compositor has broken. False on X11.
bool connection_lost(SDL_Window* window);

}  // namespace wayland_window
