// Reading a capture of the game's window as a player reads it: which cells of the playfield
// and of the preview are filled and in which colour, whether the grid is drawn as it should be,
// and whether a label row shows text.
#pragma once

#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "picture.hpp"

namespace e2e {

using test_support::Picture;
using test_support::Rgb;

namespace colour {
inline constexpr Rgb BLACK{0, 0, 0};
inline constexpr Rgb DARKGRAY{80, 80, 80};
inline constexpr Rgb RED{230, 41, 55};
inline constexpr Rgb GREEN{0, 228, 48};
inline constexpr Rgb DARKGREEN{0, 117, 44};
inline constexpr Rgb WHITE{255, 255, 255};
}  // namespace colour

inline constexpr int WINDOW_WIDTH = 360;
inline constexpr int WINDOW_HEIGHT = 410;
inline constexpr int CELL = 20;
inline constexpr int COLUMNS = 10;
inline constexpr int ROWS = 20;
inline constexpr int PANEL_X = 240;    // left edge of the labels and the preview
inline constexpr int PREVIEW_Y = 20;   // top edge of the preview
inline constexpr int PREVIEW_SIZE = 4;  // cells across and down
inline constexpr int NEXT_LABEL_Y = 0;
inline constexpr int SCORE_LABEL_Y = 100;
inline constexpr int STATE_LABEL_Y = 200;
inline constexpr int LABEL_HEIGHT = 20;

struct CellAt {
    int row = 0;
    int column = 0;
    friend auto operator<=>(const CellAt&, const CellAt&) = default;
};

using Cells = std::set<CellAt>;

std::string describe(const Cells& cells);  // "(r0,c4) (r0,c5) ..."

// The leftmost column of the cells; COLUMNS for none.
int leftmost_column(const Cells& cells);

// Playfield cells whose centre shows the colour.
Cells playfield_cells(const Picture& picture, Rgb colour);

// Preview cells (4 by 4 from (240, 20)) whose centre shows DARKGREEN.
Cells preview_cells(const Picture& picture);

// Whether every pixel of the 20 by 20 square at (left, top) is the colour.
bool square_is(const Picture& picture, int left, int top, Rgb colour);

// The playfield (0 to 200 across, 0 to 410 down) compared pixel by pixel with the grid and these
// squares drawn over it: the grid lines x = 0, 20 .. 180 down to y = 400 and y = 0, 20 .. 380
// across to x = 200, nothing at x = 200 or y = 400. Says where it differs; empty when it does not.
std::string playfield_mismatch(const Picture& picture, const std::map<CellAt, Rgb>& squares);

// The panel (x = 200 and on) compared with the preview squares given and the label rows that
// should show text: text rows hold WHITE pixels on BLACK, every other pixel is BLACK. Says where
// it differs; empty when it does not.
std::string panel_mismatch(const Picture& picture, const Cells& preview, const std::vector<int>& text_rows);

// Whether the label row at y shows any WHITE pixel.
bool shows_text(const Picture& picture, int label_y);

// The pixels of the label row at y, for comparing one frame's text with another's.
std::vector<Rgb> label_pixels(const Picture& picture, int label_y);

// Squares of one colour for playfield_mismatch.
std::map<CellAt, Rgb> squares_of(const Cells& cells, Rgb colour);

}  // namespace e2e
