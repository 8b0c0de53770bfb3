// One game of Plonko and everything that can happen in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.hpp"
#include "game_event.hpp"
#include "piece.hpp"

inline constexpr std::int32_t POINTS_PER_LINE = 100;

// Made only from its two pieces, so there is never a game without a falling piece and a preview.
struct Game {
    Board board = empty_board();
    Piece current;             // the falling piece under the player's control
    Piece next;                // the preview; never moved, it becomes current at the next spawn
    std::int32_t score = 0;    // wraps around on overflow
    bool paused = false;       // stops gravity, nothing else
    bool game_over = false;    // set when a spawned piece collides; only a new game clears it

    // These two pieces on an empty board, score 0, neither paused nor over.
    Game(Piece current_piece, Piece next_piece);

    // A fresh game: empty board, then the current and the next piece drawn in that order.
    // Throws EntropyUnavailable if pieces cannot be drawn.
    // The game's "new" operation, named new_game because new is a keyword in C++.
    static Game new_game();

    // Building blocks of the rules.
    bool collides(const Shape& shape, std::int32_t x, std::int32_t y) const;
    void lock_piece();          // copy the current piece's cells that lie inside the board
    std::size_t clear_lines();  // remove every full row; how many were removed
    void spawn_next();          // current becomes a copy of next; next is drawn anew

    // The player's actions.
    // True if refused (nothing changed): onto a wall, the floor or filled cells, or to a
    // column or row that a 32-bit position cannot hold.
    bool try_move(std::int32_t dx, std::int32_t dy);
    void rotate();     // a quarter turn clockwise, if it fits
    void hard_drop();  // drop, lock, score and spawn at once
    void toggle_pause();

    // Gravity: move the piece down one row, or lock it and spawn the next.
    GameEvents step();

private:
    bool current_collides() const;
    void add_points(std::size_t lines);
    std::size_t land_current();  // lock, clear and score, then spawn; the rows removed
};
