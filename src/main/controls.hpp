// What one pass of the frame loop does to the game: the keys of the frame, the gravity timer,
// the events of a gravity step, and the restart after game over.
#pragma once

#include "game.hpp"

inline constexpr float GRAVITY_INTERVAL = 0.5f;  // seconds of frame time per gravity step
inline constexpr float RESTART_DELAY = 2.0f;     // restart_timer value that starts a new game

struct Timers {
    float gravity_timer = 0.0f;  // frame time gathered towards the next gravity step
    float restart_timer = 0.0f;  // gravity_timer values summed at GameOver events since the last restart
};

// Applies this frame's keys, gathers dt (seconds) and runs at most one gravity step. May replace
// the game by a new one. Throws FatalError when a report line cannot be written.
void update_frame(Game& game, Timers& timers, float dt);
