// Small builders for the game-rule tests.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game.hpp"
#include "kind_supply_testing.hpp"

// A (row, column) board position.
using Spot = std::pair<int, int>;

// The board cells a piece covers where it stands.
inline std::set<Spot> spots_of(const Piece& piece) {
    std::set<Spot> spots;
    for (std::size_t r = 0; r < piece.shape.size(); ++r)
        for (std::size_t c = 0; c < piece.shape[r].size(); ++c)
            if (piece.shape[r][c] != 0) spots.insert({piece.y + static_cast<int>(r), piece.x + static_cast<int>(c)});
    return spots;
}

// Rows of the board written as text from the given row down: '.' empty, a digit for a value.
inline void fill_rows(Board& board, int first_row, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t c = 0; c < rows[i].size(); ++c)
            board[static_cast<std::size_t>(first_row) + i][c] =
                rows[i][c] == '.' ? Cell{0} : static_cast<Cell>(rows[i][c] - '0');
}

// A board row as the same text.
inline std::string row_text(const BoardRow& row) {
    std::string text;
    for (Cell cell : row) text += cell == 0 ? '.' : static_cast<char>('0' + cell);
    return text;
}

// A game on an empty board with these pieces; later spawns draw from a fixed script.
inline Game game_with(PieceKind current, PieceKind next = PieceKind::O,
                      std::vector<PieceKind> later = {PieceKind::T}) {
    kind_supply_testing::script(std::move(later));
    return Game(Piece::of_kind(current), Piece::of_kind(next));
}
