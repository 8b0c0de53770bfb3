// The window's pixels and showing a frame. The layer draws with its own code straight into the
// window's pixel buffer and hands the finished frame to the display in one copy: no graphics
// driver, no GPU emulation. Where the window's pixels are not 32-bit, the frame is drawn into a
// 32-bit buffer of the layer's own and converted at the copy. BeginDrawing and EndDrawing live
// here: EndDrawing is the whole end of a frame, in order.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include "canvas.hpp"

namespace window_surface {

struct Surface {
    SDL_Surface* staging = nullptr;  // drawn into when the window's pixels are not 32-bit
    canvas::Canvas canvas;           // where this frame is drawn
    bool present_failure_reported = false;
};

// Points the canvas at the window's pixels. Says which drawing path it took.
bool attach(Surface& surface, SDL_Window* window);

// Re-reads the window's pixel buffer, which the system may have replaced since the last frame.
void refresh(Surface& surface, SDL_Window* window);

// Shows the frame drawn on the canvas.
void present(Surface& surface, SDL_Window* window);

// Lets go of the layer's own buffer, if it has one.
void detach(Surface& surface);

}  // namespace window_surface
