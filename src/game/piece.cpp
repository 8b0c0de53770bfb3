/*
 * Builds a new piece by copying its kind's constant matrix into vectors that the piece owns and
 * may change.
 */
#include "piece.hpp"

#include "kind_supply.hpp"
#include "piece_matrices.hpp"

Shape shape_of(PieceKind kind) {
    const PieceMatrix& matrix = PIECE_MATRICES[static_cast<std::size_t>(kind)];
    Shape shape(matrix.size);
    for (std::size_t r = 0; r < matrix.size; ++r) {
        // Leaves out the padding: O, of size 2, takes 2 of the 4 stored cells.
        shape[r].assign(matrix.cells[r].begin(), matrix.cells[r].begin() + static_cast<std::ptrdiff_t>(matrix.size));
    }
    return shape;
}

Piece::Piece(PieceKind kind) : shape(shape_of(kind)), x(SPAWN_X), y(0) {}

Piece Piece::of_kind(PieceKind kind) { return Piece(kind); }

Piece Piece::random() { return of_kind(random_piece_kind()); }

Piece Piece::clone() const { return *this; }
