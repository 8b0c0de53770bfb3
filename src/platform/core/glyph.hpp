// One character of Plonko's pixel font at scale 1, and the cell every glyph is drawn in: the
// type that both the font's table of glyphs (pixel_font_glyphs.hpp) and its drawing
// (pixel_font.hpp) are made of.
#pragma once

#include <array>
#include <cstdint>

namespace pixel_font {

inline constexpr int GLYPH_ROWS = 10;          // height of a line of text at scale 1
inline constexpr int GLYPH_SPACING = 1;        // empty columns after each glyph, in its advance

struct Glyph {
    std::uint8_t advance;                       // columns to the next glyph, spacing included
    std::array<std::uint8_t, GLYPH_ROWS> rows;  // bit c set: column c is lit (bit 0 = leftmost)
};

}  // namespace pixel_font
