// The frame handed to the display through a texture of the library's, where the window's own
// pixels cannot take it: a Wayland window has no pixels of its own, and on an X screen of 30
// bits a pixel (10 bits a colour) the window's pixels have a format the library has no name
// for and cannot draw into. There the library's pixel buffer through a texture of one of its
// renderers, which the layer otherwise turns off, is taken: the frame is still drawn in
// software into plain pixels, and the library uploads them to a texture and hands that to the
// display.
//
// The library chooses between the two once, the first time a window's pixels are asked for,
// and never again while it runs: a window whose own pixels were refused cannot then be asked
// for a texture. So the choice is made before the window is made, from the format of the
// screen's pixels, which the window's own pixels have. The window is then made for OpenGL from
// the start: the library's renderer would otherwise make it again, a new window in place of
// the first.
#pragma once

#include <SDL_video.h>

#include <string>

namespace texture_handover {

// Why the frame cannot go into the window's own pixels, if it cannot.
enum class Need {
    none,
    no_pixels_of_its_own,  // a Wayland window
    no_known_format,       // a deep-colour X screen's window
};

// Asked once the library is up, before the window is made.
Need need();

// Before the window is made: takes the library's texture where it is needed, and nowhere else.
// A choice the user made in the environment (SDL_FRAMEBUFFER_ACCELERATION) still wins over
// this one. The flags the window needs for it.
Uint32 prepare(Need need);

// How the finished frame reaches the display, for the start-up line: "the rows that changed
// sent to the x11 display", or, through a texture, "a frame with rows that changed uploaded
// whole to a texture of the library's opengl renderer and handed to the wayland display".
std::string handover(SDL_Window* window);

}  // namespace texture_handover
