// The drawing primitives on a plain buffer of 32-bit pixels: the window's own pixels in the
// program, any buffer in a test. Everything is clipped at the buffer's edges and later
// drawing covers earlier; a colour with alpha below 255 is blended over what is there. The
// header's drawing calls are kept in the frame's list (drawing_list.hpp), which EndDrawing
// draws here, on the canvas of the window's pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "raylib.h"

namespace canvas {

// Where red, green and blue sit in a 32-bit pixel, and the bits that make it opaque.
struct PixelLayout {
    int red_shift = 16;
    int green_shift = 8;
    int blue_shift = 0;
    std::uint32_t opaque_bits = 0;  // the alpha mask, where the pixel has one
};

struct Canvas {
    std::uint32_t* pixels = nullptr;  // null: nothing to draw on, every call does nothing
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
    PixelLayout layout;
};

std::uint32_t pack(const PixelLayout& layout, Color color);
Color unpack(const PixelLayout& layout, std::uint32_t pixel);  // alpha always 255

// The colour at (x, y), which must be inside the canvas.
Color pixel_at(const Canvas& canvas, int x, int y);

// Fills the whole canvas; the colour's alpha is not blended (the window has no see-through).
void clear(Canvas& canvas, Color color);

// Fills x to x+width-1 by y to y+height-1.
void fill_rectangle(Canvas& canvas, int x, int y, int width, int height, Color color);

// A one-pixel line from the start point up to, not including, the end point.
void draw_line(Canvas& canvas, int start_x, int start_y, int end_x, int end_y, Color color);

// The text in the built-in pixel font, its top-left corner at (x, y).
void draw_text(Canvas& canvas, std::string_view text, int x, int y, int font_size, Color color);

}  // namespace canvas
