/*
 * Holds the shapes as square matrices and goes both ways, from a kind to its board cells and from
 * cells seen back to the kind. Both recognisers build each kind's cells with cells_of and compare
 * whole sets, so one extra or absent cell means no match.
 */
#include "piece_shapes.hpp"

namespace e2e {

const char* name_of(Kind kind) {
    constexpr std::array<const char*, 7> names{"I", "O", "T", "S", "Z", "J", "L"};
    return names[static_cast<std::size_t>(kind)];
}

Matrix matrix_of(Kind kind) {
    switch (kind) {
        case Kind::I: return {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
        case Kind::O: return {{1, 1}, {1, 1}};
        case Kind::T: return {{0, 1, 0}, {1, 1, 1}, {0, 0, 0}};
        case Kind::S: return {{0, 1, 1}, {1, 1, 0}, {0, 0, 0}};
        case Kind::Z: return {{1, 1, 0}, {0, 1, 1}, {0, 0, 0}};
        case Kind::J: return {{1, 0, 0}, {1, 1, 1}, {0, 0, 0}};
        case Kind::L: return {{0, 0, 1}, {1, 1, 1}, {0, 0, 0}};
    }
    return {};
}

Matrix turned_clockwise(const Matrix& matrix) {
    const std::size_t size = matrix.size();
    Matrix turned(size, std::vector<int>(size, 0));
    for (std::size_t row = 0; row < size; ++row) {
        // The left column read upwards becomes the top row: T's 0, 1, 0 from below gives {0, 1,
        // 0}, and its middle column gives {0, 1, 1}.
        for (std::size_t column = 0; column < size; ++column) turned[row][column] = matrix[size - 1 - column][row];
    }
    return turned;
}

Cells cells_of(const Matrix& matrix, int x, int y) {
    Cells cells;
    for (std::size_t row = 0; row < matrix.size(); ++row) {
        for (std::size_t column = 0; column < matrix[row].size(); ++column) {
            if (matrix[row][column] != 0) cells.insert({y + static_cast<int>(row), x + static_cast<int>(column)});
        }
    }
    return cells;
}

// A half-turned I, S or Z has the unturned outline one row lower in its matrix, so it is
// recognised too, with y one greater.
std::optional<Piece> recognise_unturned(const Cells& cells) {
    if (cells.empty()) return std::nullopt;
    for (const Kind kind : ALL_KINDS) {
        const Matrix matrix = matrix_of(kind);
        const Cells at_origin = cells_of(matrix, 0, 0);
        if (at_origin.size() != cells.size()) continue;
        // The first cell in row order fixes where the matrix must stand.
        const int x = cells.begin()->column - at_origin.begin()->column;
        const int y = cells.begin()->row - at_origin.begin()->row;
        if (cells_of(matrix, x, y) == cells) return Piece{kind, matrix, x, y};
    }
    return std::nullopt;
}

std::optional<Kind> recognise_preview(const Cells& cells) {
    for (const Kind kind : ALL_KINDS) {
        // No shift is tried, unlike on the board: the cells must be counted from the matrix's own
        // corner.
        if (cells_of(matrix_of(kind), 0, 0) == cells) return kind;
    }
    return std::nullopt;
}

}  // namespace e2e
