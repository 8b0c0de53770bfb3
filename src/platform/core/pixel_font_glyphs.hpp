// The pictures of Plonko's pixel font, drawn here as text so that the glyphs can be read and
// edited in place, and turned into the bit table at compile time. Each sheet lists characters
// and ten rows of art for them, side by side: '#' is a lit pixel, '.' a dark one, and one space
// separates the glyphs. A glyph's width is the width of its art; its advance adds the spacing.
// Row 0 is left empty above the capitals, rows 1 to 7 hold the capitals and ascenders (the
// lower-case body is rows 3 to 7), and rows 8 and 9 hold the descenders.
// A malformed sheet, or a printable character drawn twice or never, stops the build.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "glyph.hpp"

namespace pixel_font {

inline constexpr char FIRST_PRINTABLE = ' ';
inline constexpr char LAST_PRINTABLE = '~';
// From ' ' (32) to '~' (126), both included: 126 - 32 + 1 = 95 glyphs.
inline constexpr std::size_t PRINTABLE_COUNT =
    static_cast<std::size_t>(LAST_PRINTABLE - FIRST_PRINTABLE + 1);

// A row of glyphs drawn side by side.
struct GlyphSheet {
    std::string_view characters;                    // the glyphs of the sheet, left to right
    // Each string runs across all the glyphs of the sheet, with one space between neighbours and
    // none at the end. A row left out of the initializer is an empty view, which the check for too
    // few glyphs rejects.
    std::array<std::string_view, GLYPH_ROWS> rows;  // their art, top row first
};

// The sheets can stand in any order, since each glyph is stored by its character's code, and the
// array's size is deduced, so a sheet can be added without changing a count. Dark columns count
// towards a glyph's width: the space is drawn as two of them.
inline constexpr std::array GLYPH_SHEETS{
    GlyphSheet{" !\"#$%&'()*+,-./",
               {".. . ... ..... ..... ..... ..... . ... ... ..... ..... .. ... . ...",
                ".. # #.# .#.#. ..#.. ##... .##.. # ..# #.. ..... ..... .. ... . ..#",
                ".. # #.# .#.#. .#### ##..# #..#. # .#. .#. ..#.. ..#.. .. ... . ..#",
                ".. # ... ##### #.#.. ...#. #.#.. . #.. ..# #.#.# ..#.. .. ... . .#.",
                ".. # ... .#.#. .###. ..#.. .#... . #.. ..# .###. ##### .. ### . .#.",
                ".. # ... ##### ..#.# .#... #.#.# . #.. ..# #.#.# ..#.. .. ... . .#.",
                ".. . ... .#.#. ####. #..## #..#. . .#. .#. ..#.. ..#.. .# ... . #..",
                ".. # ... .#.#. ..#.. ...## .##.# . ..# #.. ..... ..... .# ... # #..",
                ".. . ... ..... ..... ..... ..... . ... ... ..... ..... #. ... . ...",
                ".. . ... ..... ..... ..... ..... . ... ... ..... ..... .. ... . ..."}},
    GlyphSheet{"0123456789",
               {".... .... .... .... .... .... .... .... .... ....",
                ".##. ..#. .##. ###. ...# #### .##. #### .##. .##.",
                "#..# .##. #..# ...# ..## #... #... ...# #..# #..#",
                "#..# ..#. ...# ...# .#.# ###. #... ..#. #..# #..#",
                "#.## ..#. ..#. .##. #..# ...# ###. ..#. .##. .###",
                "##.# ..#. .#.. ...# #### ...# #..# .#.. #..# ...#",
                "#..# ..#. #... ...# ...# #..# #..# .#.. #..# ...#",
                ".##. .### #### ###. ...# .##. .##. .#.. .##. .##.",
                ".... .... .... .... .... .... .... .... .... ....",
                ".... .... .... .... .... .... .... .... .... ...."}},
    GlyphSheet{":;<=>?@",
               {". .. .... .... .... .... .....",
                ". .. ...# .... #... .##. .###.",
                ". .. ..#. .... .#.. #..# #...#",
                "# .# .#.. #### ..#. ...# #.###",
                ". .. #... .... ...# ..#. #.#.#",
                ". .. .#.. #### ..#. .#.. #.###",
                ". .# ..#. .... .#.. .... #....",
                "# .# ...# .... #... .#.. .###.",
                ". #. .... .... .... .... .....",
                ". .. .... .... .... .... ....."}},
    GlyphSheet{"ABCDEFGHIJKLM",
               {"..... ..... ..... ..... .... .... ..... ..... ... .... ..... .... .......",
                ".###. ####. .###. ####. #### #### .###. #...# ### .### #...# #... #.....#",
                "#...# #...# #...# #...# #... #... #...# #...# .#. ...# #..#. #... ##...##",
                "#...# #...# #.... #...# #... #... #.... #...# .#. ...# #.#.. #... #.#.#.#",
                "##### ####. #.... #...# ###. ###. #.### ##### .#. ...# ##... #... #..#..#",
                "#...# #...# #.... #...# #... #... #...# #...# .#. ...# #.#.. #... #.....#",
                "#...# #...# #...# #...# #... #... #...# #...# .#. #..# #..#. #... #.....#",
                "#...# ####. .###. ####. #### #... .###. #...# ### .##. #...# #### #.....#",
                "..... ..... ..... ..... .... .... ..... ..... ... .... ..... .... .......",
                "..... ..... ..... ..... .... .... ..... ..... ... .... ..... .... ......."}},
    GlyphSheet{"NOPQRSTUVWXYZ",
               {"..... ..... ..... ..... ..... ..... ..... ..... ..... ....... ..... ..... .....",
                "#...# .###. ####. .###. ####. .###. ##### #...# #...# #.....# #...# #...# #####",
                "#...# #...# #...# #...# #...# #...# ..#.. #...# #...# #.....# #...# #...# ....#",
                "##..# #...# #...# #...# #...# #.... ..#.. #...# #...# #.....# .#.#. .#.#. ...#.",
                "#.#.# #...# ####. #...# ####. .###. ..#.. #...# #...# #..#..# ..#.. ..#.. ..#..",
                "#..## #...# #.... #.#.# #.#.. ....# ..#.. #...# .#.#. #.#.#.# .#.#. ..#.. .#...",
                "#...# #...# #.... #..#. #..#. #...# ..#.. #...# .#.#. ##...## #...# ..#.. #....",
                "#...# .###. #.... .##.# #...# .###. ..#.. .###. ..#.. #.....# #...# ..#.. #####",
                "..... ..... ..... ..... ..... ..... ..... ..... ..... ....... ..... ..... .....",
                "..... ..... ..... ..... ..... ..... ..... ..... ..... ....... ..... ..... ....."}},
    GlyphSheet{"[\\]^_`",
               {".. ... .. ..... ..... ..",
                "## #.. ## ..#.. ..... #.",
                "#. #.. .# .#.#. ..... .#",
                "#. .#. .# #...# ..... ..",
                "#. .#. .# ..... ..... ..",
                "#. .#. .# ..... ..... ..",
                "#. ..# .# ..... ..... ..",
                "## ..# ## ..... ..... ..",
                ".. ... .. ..... ##### ..",
                ".. ... .. ..... ..... .."}},
    GlyphSheet{"abcdefghijklm",
               {".... .... ... .... .... ... .... .... . .. .... .. .....",
                ".... #... ... ...# .... .## .... #... # .# #... #. .....",
                ".... #... ... ...# .... #.. .... #... . .. #... #. .....",
                ".##. ###. .## .### .##. ### .### ###. # .# #..# #. ##.#.",
                "...# #..# #.. #..# #..# #.. #..# #..# # .# #.#. #. #.#.#",
                ".### #..# #.. #..# #### #.. #..# #..# # .# ##.. #. #.#.#",
                "#..# #..# #.. #..# #... #.. #..# #..# # .# #.#. #. #.#.#",
                ".### ###. .## .### .### #.. .### #..# # .# #..# .# #.#.#",
                ".... .... ... .... .... ... ...# .... . .# .... .. .....",
                ".... .... ... .... .... ... ###. .... . #. .... .. ....."}},
    GlyphSheet{"nopqrstuvwxyz",
               {".... .... .... .... .... .... ... .... ..... ..... ..... .... ....",
                ".... .... .... .... .... .... ... .... ..... ..... ..... .... ....",
                ".... .... .... .... .... .... .#. .... ..... ..... ..... .... ....",
                "###. .##. ###. .### #.## .### ### #..# #...# #...# #...# #..# ####",
                "#..# #..# #..# #..# ##.. #... .#. #..# #...# #...# .#.#. #..# ...#",
                "#..# #..# #..# #..# #... .##. .#. #..# .#.#. #.#.# ..#.. #..# ..#.",
                "#..# #..# #..# #..# #... ...# .#. #..# .#.#. #.#.# .#.#. #..# .#..",
                "#..# .##. ###. .### #... ###. ..# .### ..#.. .#.#. #...# .### ####",
                ".... .... #... ...# .... .... ... .... ..... ..... ..... ...# ....",
                ".... .... #... ...# .... .... ... .... ..... ..... ..... ###. ...."}},
    GlyphSheet{"{|}~",
               {"... . ... .....",
                "..# # #.. .....",
                ".#. # .#. .....",
                ".#. # .#. .#..#",
                "#.. # ..# #.##.",
                ".#. # .#. .....",
                ".#. # .#. .....",
                "..# # #.. .....",
                "... # ... .....",
                "... . ... ....."}},
};

// Turns the sheets into one glyph per printable character, indexed from FIRST_PRINTABLE.
// Every check throws, which at compile time is a build error pointing at the broken rule.
template <std::size_t SHEET_COUNT>
consteval std::array<Glyph, PRINTABLE_COUNT> glyphs_from_sheets(
    const std::array<GlyphSheet, SHEET_COUNT>& sheets) {
    // 8 - 1 = 7 columns of art at most, so that the advance, spacing included, is no more than 8.
    // 'M' and 'W' use all seven.
    constexpr std::size_t max_width = 8 - GLYPH_SPACING;  // a row is 8 bits
    std::array<Glyph, PRINTABLE_COUNT> glyphs{};
    // Serves two checks: a character met again while the sheets are read, and one still missing
    // after the last of them.
    std::array<bool, PRINTABLE_COUNT> drawn{};
    for (const GlyphSheet& sheet : sheets) {
        // Starts at 0 again for each sheet. Every row keeps its own position, so the rows are cut
        // up independently and a row out of step with the top one shows up as a difference in
        // width.
        std::array<std::size_t, GLYPH_ROWS> read_from{};  // where each row's next glyph starts
        for (const char c : sheet.characters) {
            // Has to come before the index is worked out: a character below ' ' would give a
            // negative difference, which turns into a huge std::size_t. A byte above 127 is
            // refused whether char is signed or not, as it falls below the range or above it.
            if (c < FIRST_PRINTABLE || c > LAST_PRINTABLE) {
                throw "a sheet names a character that is not printable ASCII";
            }
            const auto index = static_cast<std::size_t>(c - FIRST_PRINTABLE);
            // Catches a repeat within one sheet as well, because the flag is set as soon as a
            // character is first met.
            if (drawn[index]) {
                throw "a character is drawn on two sheets";
            }
            drawn[index] = true;
            std::size_t width = 0;
            for (std::size_t row = 0; row < GLYPH_ROWS; ++row) {
                const std::string_view art = sheet.rows[row];
                const std::size_t start = read_from[row];
                // Once a row is used up, start is one past its size, hence >= rather than ==. A
                // row of the digits is 10 * 4 + 9 = 49 characters long and leaves 50 here; going
                // on would make end - start wrap around.
                if (start >= art.size()) {
                    throw "a sheet row has fewer glyphs than the sheet has characters";
                }
                // No space follows the last glyph, so find returns npos and min turns that into
                // the end of the row. Among the digits the first glyph runs from 0 to 4 and the
                // second from 5 to 9.
                const std::size_t end = std::min(art.find(' ', start), art.size());
                // The top row sets the width that the other nine must match, so even a row with no
                // lit pixel needs its full number of dots.
                if (row == 0) {
                    width = end - start;
                } else if (end - start != width) {
                    throw "the rows of a glyph differ in width";
                }
                // A leading or doubled space in the top row gives a width of 0. The upper bound is
                // checked before any bit is set, as the cast to 8 bits would silently drop columns
                // from the ninth on.
                if (width == 0 || width > max_width) {
                    throw "a glyph is empty or too wide for a row of 8 bits";
                }
                std::uint8_t bits = 0;
                for (std::size_t column = 0; column < width; ++column) {
                    const char pixel = art[start + column];
                    if (pixel == '#') {
                        // The leftmost column goes into the lowest bit, so the number reads
                        // mirrored against the art: the row "#.##" of '0' sets bits 0, 2 and 3,
                        // which is 1 + 4 + 8 = 13.
                        bits = static_cast<std::uint8_t>(bits | (1U << column));
                    } else if (pixel != '.') {
                        throw "a glyph pixel is neither '#' nor '.'";
                    }
                }
                glyphs[index].rows[row] = bits;
                // Steps over the space that separates the glyphs; after the last glyph this is the
                // row's size plus one.
                read_from[row] = end + 1;
            }
            // All ten rows have agreed on the width by now. '0' is 4 wide and advances 5, 'i' is 1
            // wide and advances 2.
            glyphs[index].advance = static_cast<std::uint8_t>(width + GLYPH_SPACING);
        }
        for (std::size_t row = 0; row < GLYPH_ROWS; ++row) {
            // A row read to its end stands at its size plus one. An extra glyph or a trailing
            // space leaves it short of that, and so does a sheet that names no characters, whose
            // rows are still at 0.
            if (read_from[row] != sheet.rows[row].size() + 1) {
                throw "a sheet row has more glyphs than the sheet has characters";
            }
        }
    }
    // Can only be asked once every sheet is read, since a character may be on any of them.
    // Together with the check for repeats it means that each character is drawn exactly once.
    for (const bool is_drawn : drawn) {
        if (!is_drawn) {
            throw "a printable character has no glyph";
        }
    }
    // Every entry is filled at this point, so a lookup by a printable character needs no check for
    // an empty glyph.
    return glyphs;
}

// The font's table, indexed by character code minus FIRST_PRINTABLE.
inline constexpr std::array<Glyph, PRINTABLE_COUNT> PRINTABLE_GLYPHS =
    glyphs_from_sheets(GLYPH_SHEETS);

}  // namespace pixel_font
