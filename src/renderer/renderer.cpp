#include "renderer.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// The grid has no line along the board's right and bottom edges: horizontal lines stop at the
// right edge and vertical ones at the bottom edge, and there is one line per row and per column
// from the top-left.
void draw_grid(const Board& board) {
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(board.size()); ++r) {
        draw_grid_line(0, r * CELL_SIZE, BOARD_PIXEL_WIDTH, r * CELL_SIZE);
    }
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(board[0].size()); ++c) {
        draw_grid_line(c * CELL_SIZE, 0, c * CELL_SIZE, BOARD_PIXEL_HEIGHT);
    }
}

// Draws each filled cell of a matrix with its cell (0, 0) at pixel (left, top).
template <class Matrix>
void draw_cells(const Matrix& matrix, std::int32_t left, std::int32_t top, Color color) {
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(matrix.size()); ++r) {
        const auto& row = matrix[static_cast<std::size_t>(r)];
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c)] != 0) draw_cell(left + c * CELL_SIZE, top + r * CELL_SIZE, color);
        }
    }
}

// "Score: " and the score in decimal, formed in a buffer of its own so no frame allocates.
void draw_score(std::int32_t score) {
    constexpr const char prefix[] = "Score: ";
    // digits10 + 1 digits hold every value of the type, and a negative score has a minus sign.
    constexpr std::size_t longest_score = std::numeric_limits<std::int32_t>::digits10 + 1 + 1;
    std::array<char, sizeof prefix - 1 + longest_score + 1> text{};  // + the closing zero
    std::memcpy(text.data(), prefix, sizeof prefix - 1);
    char* end = std::to_chars(text.data() + sizeof prefix - 1, text.data() + text.size() - 1, score).ptr;
    *end = '\0';
    draw_label(text.data(), SCORE_LABEL_Y);
}

}  // namespace

void draw_cell(std::int32_t x, std::int32_t y, Color color) { DrawRectangle(x, y, CELL_SIZE, CELL_SIZE, color); }

void draw_grid_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    DrawLine(x1, y1, x2, y2, DARKGRAY);
}

void draw_label(const char* text, std::int32_t y) { DrawText(text, PANEL_X, y, FONT_SIZE, WHITE); }

void draw_game(const Game& game) {
    BeginDrawing();
    ClearBackground(BLACK);
    draw_grid(game.board);
    if (!game.game_over) {
        draw_cells(game.board, 0, 0, RED);
        draw_cells(game.current.shape, game.current.x * CELL_SIZE, game.current.y * CELL_SIZE, GREEN);
        draw_cells(game.next.shape, PANEL_X, PREVIEW_Y, DARKGREEN);
    }
    draw_label("Next piece:", NEXT_LABEL_Y);
    draw_score(game.score);
    if (game.paused) draw_label("Paused", STATE_LABEL_Y);
    if (game.game_over) draw_label("Game Over", STATE_LABEL_Y);
    EndDrawing();
}
