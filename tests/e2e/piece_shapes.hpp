// The seven kinds of piece as a player sees them appear: each kind's matrix, where its cells
// stand on the board, how a clockwise turn changes it, and which kind a set of cells shows.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "screen.hpp"

namespace e2e {

enum class Kind { I, O, T, S, Z, J, L };

inline constexpr std::array<Kind, 7> ALL_KINDS{Kind::I, Kind::O, Kind::T, Kind::S, Kind::Z, Kind::J, Kind::L};

inline constexpr int SPAWN_COLUMN = 4;  // board column of a new piece's matrix column 0

// A square matrix of 0s and 1s; a 1 is a cell of the piece.
using Matrix = std::vector<std::vector<int>>;

const char* name_of(Kind kind);

// The matrix of a new piece of the kind.
Matrix matrix_of(Kind kind);

Matrix turned_clockwise(const Matrix& matrix);

// The board cells of the matrix with its top-left corner at column x, row y.
Cells cells_of(const Matrix& matrix, int x, int y);

// A piece on the board: its kind, its matrix as it is now, and the matrix's top-left corner.
struct Piece {
    Kind kind = Kind::O;
    Matrix matrix;
    int x = SPAWN_COLUMN;
    int y = 0;
    Cells cells() const { return cells_of(matrix, x, y); }
};

// The unturned piece whose cells these are, wherever it stands; nothing if no kind's are.
std::optional<Piece> recognise_unturned(const Cells& cells);

// The kind whose new matrix these preview cells are; nothing if none.
std::optional<Kind> recognise_preview(const Cells& cells);

}  // namespace e2e
