#include "game.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Board coordinates of matrix cell (r, c) for a matrix at (x, y); wide enough that no position
// of a piece, however far outside the board, can overflow.
struct BoardPosition {
    std::int64_t column;
    std::int64_t row;
};

BoardPosition position_of(std::int32_t x, std::int32_t y, std::size_t r, std::size_t c) {
    return {std::int64_t{x} + static_cast<std::int64_t>(c), std::int64_t{y} + static_cast<std::int64_t>(r)};
}

bool fits_in_32_bits(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

bool row_is_full(const BoardRow& row) {
    return std::all_of(row.begin(), row.end(), [](Cell cell) { return cell != 0; });
}

}  // namespace

Game::Game(Piece current_piece, Piece next_piece)
    : current(std::move(current_piece)), next(std::move(next_piece)) {}

Game Game::new_game() {
    Piece current = Piece::random();  // drawn first
    Piece next = Piece::random();
    return Game(std::move(current), std::move(next));
}

bool Game::collides(const Shape& shape, std::int32_t x, std::int32_t y) const {
    const std::int64_t width = static_cast<std::int64_t>(board[0].size());
    const std::int64_t height = static_cast<std::int64_t>(board.size());
    for (std::size_t r = 0; r < shape.size(); ++r) {
        for (std::size_t c = 0; c < shape[r].size(); ++c) {
            if (shape[r][c] == 0) continue;
            const auto [column, row] = position_of(x, y, r, c);
            // Walls and floor first: a cell above the top is clear only between the walls.
            if (column < 0 || column >= width || row >= height) return true;
            if (row < 0) continue;
            if (board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != 0) return true;
        }
    }
    return false;
}

void Game::lock_piece() {
    const std::int64_t width = static_cast<std::int64_t>(board[0].size());
    const std::int64_t height = static_cast<std::int64_t>(board.size());
    for (std::size_t r = 0; r < current.shape.size(); ++r) {
        for (std::size_t c = 0; c < current.shape[r].size(); ++c) {
            const Cell cell = current.shape[r][c];
            if (cell == 0) continue;
            const auto [column, row] = position_of(current.x, current.y, r, c);
            if (column < 0 || column >= width || row < 0 || row >= height) continue;
            board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
        }
    }
}

std::size_t Game::clear_lines() {
    std::size_t removed = 0;
    // Taking the full rows from the top down, each removal moves only the rows above it,
    // so the rows below keep their indices and are still to be looked at.
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (!row_is_full(board[i])) continue;
        std::move_backward(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(i),
                           board.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        board[0] = BoardRow{};
        ++removed;
    }
    return removed;
}

void Game::spawn_next() {
    current = next.clone();
    next = Piece::random();
}

bool Game::current_collides() const { return collides(current.shape, current.x, current.y); }

bool Game::try_move(std::int32_t dx, std::int32_t dy) {
    const std::int64_t x = std::int64_t{current.x} + dx;
    const std::int64_t y = std::int64_t{current.y} + dy;
    if (!fits_in_32_bits(x) || !fits_in_32_bits(y)) return true;
    const auto new_x = static_cast<std::int32_t>(x);
    const auto new_y = static_cast<std::int32_t>(y);
    if (collides(current.shape, new_x, new_y)) return true;
    current.x = new_x;
    current.y = new_y;
    return false;
}

void Game::rotate() {
    const Shape& old = current.shape;
    const std::size_t height = old.size();
    const std::size_t width = old[0].size();
    Shape turned(width, std::vector<Cell>(height, 0));
    for (std::size_t i = 0; i < height; ++i) {
        for (std::size_t j = 0; j < old[i].size(); ++j) turned.at(j).at(i) = old[i][j];
    }
    for (auto& row : turned) std::reverse(row.begin(), row.end());
    if (!collides(turned, current.x, current.y)) current.shape = std::move(turned);
}

void Game::add_points(std::size_t lines) {
    // Two's-complement wrap-around, done in unsigned arithmetic where overflow is defined.
    const auto points = static_cast<std::uint32_t>(lines) * static_cast<std::uint32_t>(POINTS_PER_LINE);
    score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score) + points);
}

std::size_t Game::land_current() {
    lock_piece();
    const std::size_t lines = clear_lines();
    add_points(lines);
    spawn_next();
    return lines;
}

void Game::hard_drop() {
    // The first test is at the row where the piece stands, so a piece that already collides
    // there (one spawned onto filled cells) locks one row higher, and its cells above the top
    // are dropped. A drop thus always locks and spawns, with no game-over test of its own:
    // only gravity ends a game, and after game over the player's drops keep playing.
    while (!current_collides()) ++current.y;
    --current.y;
    land_current();
}

void Game::toggle_pause() { paused = !paused; }

GameEvents Game::step() {
    GameEvents events;
    if (paused) return events;
    if (!try_move(0, 1)) {
        events.emplace_back(Tick{});
        return events;
    }
    const std::size_t lines = land_current();
    if (lines != 0) events.emplace_back(LinesCleared{lines});
    if (current_collides()) {
        events.emplace_back(GameOver{score});
        game_over = true;
    }
    if (events.empty()) events.emplace_back(Tick{});
    return events;
}
