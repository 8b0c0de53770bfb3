#include "icon_scene.hpp"

#include <cstddef>

#include "game.hpp"

namespace {

// The board's cells that the icon shows: the bottom five rows, columns 3 to 7.
constexpr std::int32_t VIEW_LEFT = 3;
constexpr std::int32_t VIEW_TOP = BOARD_HEIGHT - ICON_CELLS;

// The two bottom rows are full but for a notch that a T turned upside down fills exactly,
// so the piece in the picture is one step from clearing two lines.
void fill_rows_around_notch(Board& board) {
    const std::int32_t notch_middle = VIEW_LEFT + 2;
    for (std::int32_t column = 0; column < BOARD_WIDTH; ++column) {
        const auto c = static_cast<std::size_t>(column);
        const bool under_the_bar = column >= notch_middle - 1 && column <= notch_middle + 1;
        if (!under_the_bar) board[BOARD_HEIGHT - 2][c] = 1;
        if (column != notch_middle) board[BOARD_HEIGHT - 1][c] = 1;
    }
}

bool covered_by_piece(const Piece& piece, std::int32_t column, std::int32_t row) {
    const std::int32_t r = row - piece.y;
    const std::int32_t c = column - piece.x;
    const auto size = static_cast<std::int32_t>(piece.shape.size());
    if (r < 0 || c < 0 || r >= size || c >= size) return false;
    return piece.shape[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 0;
}

}  // namespace

IconScene icon_scene() {
    Game game(Piece::of_kind(PieceKind::T), Piece::of_kind(PieceKind::T));  // the preview is not shown
    game.rotate();
    game.rotate();
    // The turned T's bar is its matrix's middle row: bring it to the top row of the view.
    game.try_move(VIEW_LEFT + 1 - game.current.x, VIEW_TOP - 1 - game.current.y);
    fill_rows_around_notch(game.board);

    IconScene scene{};
    for (std::int32_t row = 0; row < ICON_CELLS; ++row) {
        for (std::int32_t column = 0; column < ICON_CELLS; ++column) {
            const std::int32_t board_row = VIEW_TOP + row;
            const std::int32_t board_column = VIEW_LEFT + column;
            IconCell& cell = scene[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (game.board[static_cast<std::size_t>(board_row)][static_cast<std::size_t>(board_column)] != 0) {
                cell = IconCell::Locked;
            } else if (covered_by_piece(game.current, board_column, board_row)) {
                cell = IconCell::Falling;
            }
        }
    }
    return scene;
}
