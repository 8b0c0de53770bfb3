// The well: 20 rows of 10 cells, row 0 at the top, column 0 at the left.
#pragma once

#include <array>
#include <cstdint>

// 0 is empty; 1 to 7 is the value of the piece kind that filled the cell.
using Cell = std::uint8_t;

inline constexpr std::int32_t BOARD_WIDTH = 10;
inline constexpr std::int32_t BOARD_HEIGHT = 20;

using BoardRow = std::array<Cell, BOARD_WIDTH>;

// Fixed-size rows keep the board at exactly 20 by 10, whatever happens to it.
using Board = std::array<BoardRow, BOARD_HEIGHT>;

// A board of empty cells.
constexpr Board empty_board() { return Board{}; }
