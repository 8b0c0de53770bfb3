// A falling piece: a square matrix of cells placed on the board by its top-left corner.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board.hpp"
#include "piece_kind.hpp"

// A square matrix of 2, 3 or 4 rows; a 0 cell is not part of the piece.
using Shape = std::vector<std::vector<Cell>>;

// Column of the matrix's left edge for every new piece; its top edge is row 0.
inline constexpr std::int32_t SPAWN_X = 4;

// Made only from a kind (or copied from another piece), so its matrix is always one of the seven.
struct Piece {
    Shape shape;
    std::int32_t x;  // board column of matrix column 0
    std::int32_t y;  // board row of matrix row 0

    // A new piece of a uniformly drawn kind at the spawn position. Throws EntropyUnavailable
    // (entropy.hpp) if the thread's generator cannot be seeded.
    static Piece random();

    // A new piece of the given kind at the spawn position.
    static Piece of_kind(PieceKind kind);

    // A deep copy: same cells in a new matrix, same position.
    Piece clone() const;

private:
    explicit Piece(PieceKind kind);
};

// The matrix of each kind as a new piece has it.
Shape shape_of(PieceKind kind);
