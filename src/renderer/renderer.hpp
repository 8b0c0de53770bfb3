// Drawing one frame of the game: the grid, the settled cells, the falling piece, the preview
// and the text panel. Reads the game and changes nothing; nothing is kept between frames.
#pragma once

#include <cstdint>

#include "game.hpp"
#include "raylib.h"

// The window, and where the board and the panel stand in it, in pixels from its top-left
// corner. Below the board a strip of 10 pixels is left, and between it and the panel 40.
inline constexpr std::int32_t WINDOW_WIDTH = 360;
inline constexpr std::int32_t WINDOW_HEIGHT = 410;
inline constexpr std::int32_t CELL_SIZE = 20;
inline constexpr std::int32_t BOARD_PIXEL_WIDTH = BOARD_WIDTH * CELL_SIZE;    // 200
inline constexpr std::int32_t BOARD_PIXEL_HEIGHT = BOARD_HEIGHT * CELL_SIZE;  // 400
inline constexpr std::int32_t PANEL_X = 240;      // left edge of the texts and the preview
inline constexpr std::int32_t PANEL_WIDTH = WINDOW_WIDTH - PANEL_X;
inline constexpr std::int32_t PREVIEW_Y = 20;     // top edge of the preview
inline constexpr std::int32_t FONT_SIZE = 20;
inline constexpr std::int32_t NEXT_LABEL_Y = 0;
inline constexpr std::int32_t SCORE_LABEL_Y = 100;
inline constexpr std::int32_t STATE_LABEL_Y = 200;  // "Paused" and "Game Over" share it

// The whole frame, from BeginDrawing to EndDrawing.
void draw_game(const Game& game);

// A filled cell square with its top-left corner at (x, y).
void draw_cell(std::int32_t x, std::int32_t y, Color color);

// One line of the playfield's grid.
void draw_grid_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// A line of text in the panel at row y.
void draw_label(const char* text, std::int32_t y);
