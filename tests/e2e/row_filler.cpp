/*
 * Searches the places a piece can reach and scores the stack each would leave. best_placement
 * turns and shifts a copy step by step, asking fits each time, lets dropped bring it to rest, and
 * passes the filled cells with the landed piece added to judge. The highest merit wins.
 */
#include "row_filler.hpp"

#include <array>
#include <cstdlib>

namespace e2e {
namespace {

struct Outcome {
    bool completes_row = false;
    double merit = 0.0;
};

// A common rule of thumb for stacking: full rows are worth most, then a low, even stack with
// no holes under filled cells.
Outcome judge(const Cells& filled) {
    std::array<int, ROWS> row_count{};
    std::array<int, COLUMNS> top{};
    // An empty column keeps its top at ROWS, so it adds no height and no holes.
    top.fill(ROWS);
    for (const CellAt& cell : filled) {
        // A negative row would index outside row_count.
        if (cell.row < 0) continue;
        ++row_count[static_cast<std::size_t>(cell.row)];
        auto& column_top = top[static_cast<std::size_t>(cell.column)];
        if (cell.row < column_top) column_top = cell.row;
    }
    Outcome outcome;
    int full_rows = 0;
    for (const int count : row_count) full_rows += count == COLUMNS ? 1 : 0;
    outcome.completes_row = full_rows > 0;
    int height = 0;
    int holes = 0;
    int bumpiness = 0;
    for (int column = 0; column < COLUMNS; ++column) {
        const int column_top = top[static_cast<std::size_t>(column)];
        height += ROWS - column_top;
        for (int row = column_top + 1; row < ROWS; ++row) holes += filled.count({row, column}) == 0 ? 1 : 0;
        if (column > 0) bumpiness += std::abs(column_top - top[static_cast<std::size_t>(column - 1)]);
    }
    // Full rows still count towards height: one full row alone on the floor gives 10 - 0.51 * 10 =
    // 4.9.
    outcome.merit = 10.0 * full_rows - 0.51 * height - 3.6 * holes - 0.18 * bumpiness;
    return outcome;
}

}  // namespace

bool fits(const Cells& filled, const Matrix& matrix, int x, int y) {
    for (const CellAt& cell : cells_of(matrix, x, y)) {
        if (cell.column < 0 || cell.column >= COLUMNS || cell.row >= ROWS) return false;
        if (filled.count(cell) != 0) return false;
    }
    return true;
}

Piece dropped(const Cells& filled, Piece piece) {
    while (fits(filled, piece.matrix, piece.x, piece.y + 1)) ++piece.y;
    return piece;
}

std::optional<Placement> best_placement(const Cells& filled, const Piece& piece) {
    std::optional<Placement> best;
    double best_merit = 0.0;
    Piece turned = piece;
    for (int turns = 0; turns < 4; ++turns) {
        if (turns > 0) {
            const Matrix next = turned_clockwise(turned.matrix);
            // Turns build on one another in the same place, so the first that does not fit rules
            // out the later ones.
            if (!fits(filled, next, turned.x, turned.y)) break;
            turned.matrix = next;
        }
        for (const int direction : {-1, 1}) {
            Piece shifted = turned;
            for (int shift = 0;; shift += direction) {
                if (shift != 0) {
                    // Moving one column at a time ends the walk at the first obstacle, so the
                    // piece never jumps over filled cells.
                    if (!fits(filled, shifted.matrix, shifted.x + direction, shifted.y)) break;
                    shifted.x += direction;
                }
                const Piece landed = dropped(filled, shifted);
                Cells after = filled;
                for (const CellAt& cell : landed.cells()) after.insert(cell);
                const Outcome outcome = judge(after);
                // Merit can be negative (a 2 x 2 block by the wall of an empty field scores -2.4),
                // so the first candidate is taken whatever its merit. Of equals the earlier stays,
                // which favours fewer turns.
                if (!best || outcome.merit > best_merit) {
                    best = Placement{turns, shift, landed, outcome.completes_row};
                    best_merit = outcome.merit;
                }
            }
        }
    }
    return best;
}

}  // namespace e2e
