#include "controls.hpp"

#include <variant>

#include "raylib.h"
#include "report_line.hpp"

namespace {

// Left, right and down repeat in every frame while held; drop, turn and pause act once per press.
// The order matters: each action sees what the ones before it did in the same frame.
void apply_keys(Game& game) {
    if (IsKeyDown(KEY_LEFT)) game.try_move(-1, 0);
    if (IsKeyDown(KEY_RIGHT)) game.try_move(1, 0);
    if (IsKeyDown(KEY_DOWN)) game.try_move(0, 1);
    if (IsKeyPressed(KEY_SPACE)) game.hard_drop();
    if (IsKeyPressed(KEY_UP)) game.rotate();
    if (IsKeyPressed(KEY_P)) game.toggle_pause();
}

void on_game_over(Game& game, Timers& timers) {
    // Each GameOver adds the timer value that let its step run, so the restart comes after about
    // RESTART_DELAY seconds of repeated game-over steps.
    timers.restart_timer += timers.gravity_timer;
    if (timers.restart_timer >= RESTART_DELAY) {
        game = Game::new_game();
        timers.restart_timer = 0.0f;
    }
}

void handle(const GameEvent& event, Game& game, Timers& timers) {
    if (const auto* cleared = std::get_if<LinesCleared>(&event)) {
        write_report_line(cleared->count);
    } else if (std::holds_alternative<GameOver>(event)) {
        on_game_over(game, timers);
    }
}

// One gravity step and its events, in list order. The event list lives only in this call, so it is
// released before update_frame takes the interval off the timer; the handlers still see the
// timer's full value, which a GameOver adds to the restart timer.
void run_gravity_step(Game& game, Timers& timers) {
    const GameEvents events = game.step();
    for (const GameEvent& event : events) handle(event, game, timers);
}

}  // namespace

void update_frame(Game& game, Timers& timers, float dt) {
    apply_keys(game);
    timers.gravity_timer += dt;
    if (timers.gravity_timer >= GRAVITY_INTERVAL) {
        run_gravity_step(game, timers);
        timers.gravity_timer -= GRAVITY_INTERVAL;  // once, however much has gathered
    }
}
