// Choosing where a piece goes so that a row fills up soon, the way a careful player stacks:
// low, flat and without covered holes. The test plays the game with it while it is paused,
// where nothing moves but what the keys move.
#pragma once

#include <optional>

#include "piece_shapes.hpp"

namespace e2e {

// Whether the matrix fits at (x, y) between the walls, above the floor and on no filled cell;
// cells above the top row are clear.
bool fits(const Cells& filled, const Matrix& matrix, int x, int y);

// The piece moved down as far as it fits.
Piece dropped(const Cells& filled, Piece piece);

struct Placement {
    int turns = 0;   // clockwise turns, made first, where the piece stands
    int shift = 0;   // columns to move after the turns: negative is left
    Piece landed;    // where it comes to rest below that
    bool completes_row = false;
};

// The best of the places the piece can reach by turns, then shifts, then a drop; nothing if it
// cannot move at all.
std::optional<Placement> best_placement(const Cells& filled, const Piece& piece);

}  // namespace e2e
