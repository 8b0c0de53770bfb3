// Looking up glyphs and measuring text in Plonko's pixel font.
#include "pixel_font.hpp"

#include <algorithm>

#include "pixel_font_glyphs.hpp"

namespace pixel_font {

const Glyph& glyph(char c) {
    const auto code = static_cast<unsigned char>(c);
    const bool printable = code >= FIRST_PRINTABLE && code <= LAST_PRINTABLE;
    const unsigned char shown = printable ? code : static_cast<unsigned char>('?');
    return PRINTABLE_GLYPHS[static_cast<std::size_t>(shown - FIRST_PRINTABLE)];
}

int scale_for_size(int font_size) {
    return std::max(1, font_size / GLYPH_ROWS);
}

int text_width(std::string_view text, int font_size) {
    int widest = 0;
    int line = 0;  // columns so far on the current line, spacing included
    const auto end_line = [&] {
        if (line > 0) {
            widest = std::max(widest, line - GLYPH_SPACING);
        }
        line = 0;
    };
    for (const char c : text) {
        if (c == '\n') {
            end_line();
        } else {
            line += glyph(c).advance;
        }
    }
    end_line();
    return widest * scale_for_size(font_size);
}

}  // namespace pixel_font
