// The window's pixels and putting a frame on the display. The layer draws with its own code
// straight into the window's pixel buffer and hands the display what changed: on X11 no
// graphics driver and no GPU emulation; on Wayland, and on an X screen of 30 bits a pixel, the
// library uploads the pixels to a texture (texture_handover.hpp). Where the window's pixels
// are not 32-bit, the frame is drawn into a 32-bit buffer of the layer's own and converted as
// it is sent.
//
// On a screen of a high density the window has a whole number of device pixels across each
// game pixel (display_scale.hpp): the frame is then drawn at the game's size into a buffer of
// the layer's own, and each pixel of the rows that changed is sent as a square of the window's
// pixels, never smoothed. The captures read the frame at the game's size either way.
//
// A frame whose calls are those of the frame last shown never comes here (drawing_list.hpp);
// any other frame is compared row by row with a copy of the frame last shown, and only the
// band of rows that changed is sent, or nothing. The display keeps no picture of its own for a
// window, so after the window was covered, unmapped or minimised the whole frame is sent again.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "canvas.hpp"
#include "texture_handover.hpp"

namespace window_surface {

struct Surface {
    SDL_Surface* staging = nullptr;    // drawn into (scaled: sent from) when the window's pixels are not 32-bit
    canvas::Canvas canvas;             // where this frame is drawn, at the game's size
    std::vector<std::uint32_t> shown;  // the frame last shown, row after row, canvas.width wide
    bool show_whole_frame = true;      // the display's picture is lost or was never sent
    bool present_failure_reported = false;
    int width = 0;   // the game's size
    int height = 0;
    int scale = 1;   // the window's pixels across a game pixel
    std::vector<std::uint32_t> game_pixels;  // where a scaled frame is drawn
    const void* window_pixels = nullptr;     // the window's pixels a scaled or converted frame went to
};

// Rows first to first + count - 1 of a frame; count 0 is no rows.
struct RowBand {
    int first = 0;
    int count = 0;
};

// Points the canvas at the window's pixels, or, where the window has a whole number of pixels
// across each of the game's width x height, at the layer's own buffer of the game's size. Says
// which drawing path it took, and why, for the texture's need that the window was made for.
bool attach(Surface& surface, SDL_Window* window, texture_handover::Need texture_need, int width, int height);

// Re-reads the window's pixel buffer, which the system may have replaced since the last frame,
// also by one of another scale (a Wayland window that enters an output of another scale).
void refresh(Surface& surface, SDL_Window* window);

// The rows of the canvas that differ from the frame last shown, which from now on is the
// canvas. All rows when the whole frame is to be shown.
RowBand take_changed_rows(Surface& surface);

// Sends the display the rows of the canvas that changed since the frame last shown.
void present(Surface& surface, SDL_Window* window);

// The display's picture of the window is gone: the next frame is drawn and sent whole.
void picture_lost(Surface& surface);

// Whether the canvas and the display still hold the frame last shown.
bool shows_last_frame(const Surface& surface);

// Lets go of the layer's own buffers.
void detach(Surface& surface);

}  // namespace window_surface
