// The seven piece matrices, as a new piece has them: each row left to right, column 0 first.
#pragma once

#include <array>
#include <cstddef>

#include "board.hpp"

struct PieceMatrix {
    std::size_t size;                         // rows, and cells per row
    std::array<std::array<Cell, 4>, 4> cells;  // only the top-left size by size part is used
};

// Indexed by PieceKind; a kind's cells carry its index plus 1.
inline constexpr std::array<PieceMatrix, 7> PIECE_MATRICES{{
    {4, {{{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}}},  // I
    {2, {{{2, 2}, {2, 2}}}},                                          // O
    {3, {{{0, 3, 0}, {3, 3, 3}, {0, 0, 0}}}},                         // T
    {3, {{{0, 4, 4}, {4, 4, 0}, {0, 0, 0}}}},                         // S
    {3, {{{5, 5, 0}, {0, 5, 5}, {0, 0, 0}}}},                         // Z
    {3, {{{6, 0, 0}, {6, 6, 6}, {0, 0, 0}}}},                         // J
    {3, {{{0, 0, 7}, {7, 7, 7}, {0, 0, 0}}}},                         // L
}};
