// Plonko's own pixel font, the one every text of the window is drawn in. It is built into the
// program (no font file is read) and drawn at whole-number scales, so its pixels stay crisp:
// at font size 20 each font pixel is a 2 by 2 square and a line of text is 20 pixels tall.
// A line's cell is GLYPH_ROWS rows: one row above the capitals, seven rows of capital height,
// two rows for descenders. Glyphs are proportional: each has its own width plus one empty
// column before the next. Printable ASCII is drawn; any other byte draws as '?'; '\n' starts a
// new line. Nothing here allocates or touches the display: drawing hands out rectangles.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#include "glyph.hpp"

namespace pixel_font {

// The glyph of a printable ASCII character; anything else gives the glyph of '?'.
const Glyph& glyph(char c);

// The whole-number scale a font size is drawn at: max(1, font_size / GLYPH_ROWS).
int scale_for_size(int font_size);

// Width in pixels of the widest line of the text at the font size: from the line's left edge to
// the right edge of its last glyph's own columns (the spacing after the last glyph is left out).
// An empty text or line measures 0.
int text_width(std::string_view text, int font_size);

// Calls fill(x, y, w, h) once for each horizontal run of lit font pixels of the text drawn with
// its top-left corner at (x, y), in screen pixels (runs already scaled). No allocation.
template <class Fill>
void for_each_run(std::string_view text, int x, int y, int font_size, Fill&& fill) {
    const int scale = scale_for_size(font_size);
    int pen_x = x;
    int line_y = y;
    for (const char c : text) {
        if (c == '\n') {
            pen_x = x;
            line_y += GLYPH_ROWS * scale;
            continue;
        }
        const Glyph& drawn = glyph(c);
        for (std::size_t row = 0; row < drawn.rows.size(); ++row) {
            const int row_y = line_y + static_cast<int>(row) * scale;
            unsigned int bits = drawn.rows[row];
            int column = 0;
            while (bits != 0) {
                const int dark = std::countr_zero(bits);
                bits >>= dark;
                const int lit = std::countr_one(bits);
                bits >>= lit;
                column += dark;
                fill(pen_x + column * scale, row_y, lit * scale, scale);
                column += lit;
            }
        }
        pen_x += drawn.advance * scale;
    }
}

}  // namespace pixel_font
