// The window's pixels and showing a frame. The layer draws with its own code straight into the
// window's pixel buffer and hands the finished frame to the display in one copy: no graphics
// driver, no GPU emulation. Where the window's pixels are not 32-bit, the frame is drawn into a
// 32-bit buffer of the layer's own and converted at the copy. BeginDrawing and EndDrawing live
// here: EndDrawing is the whole end of a frame, in order.
//
// Most frames of the game are the same picture as the one before. The drawing calls of a frame
// are kept until EndDrawing (drawing_list.hpp): a frame whose calls are those of the frame last
// shown is neither drawn nor sent. Any other frame is drawn, its rows are compared with a copy
// of the frame last shown, and only the band of rows that changed is sent, or nothing. The
// display keeps no picture of its own for a window, so after the window was covered, unmapped
// or minimised the whole frame is sent again.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "canvas.hpp"
#include "drawing_list.hpp"

namespace window_surface {

struct Surface {
    SDL_Surface* staging = nullptr;  // drawn into when the window's pixels are not 32-bit
    canvas::Canvas canvas;           // where this frame is drawn
    drawing_list::List drawing;        // the calls of the frame being drawn
    drawing_list::List shown_drawing;  // those of the frame last shown
    std::vector<std::uint32_t> shown;  // the frame last shown, row after row, canvas.width wide
    bool show_whole_frame = true;      // the display's picture is lost or was never sent
    bool present_failure_reported = false;
};

// Rows first to first + count - 1 of a frame; count 0 is no rows.
struct RowBand {
    int first = 0;
    int count = 0;
};

// Points the canvas at the window's pixels. Says which drawing path it took.
bool attach(Surface& surface, SDL_Window* window);

// Re-reads the window's pixel buffer, which the system may have replaced since the last frame.
void refresh(Surface& surface, SDL_Window* window);

// The rows of the canvas that differ from the frame last shown, which from now on is the
// canvas. All rows when the whole frame is to be shown.
RowBand take_changed_rows(Surface& surface);

// Draws the frame's calls, unless they are those of the frame last shown, and shows what
// changed since then.
void present(Surface& surface, SDL_Window* window);

// Lets go of the layer's own buffers.
void detach(Surface& surface);

}  // namespace window_surface
