// Long random games: whatever the player and gravity do, the game stays well formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>

#include "game_fixtures.hpp"

namespace {

// The order is tied to the weights in pick, whose index is cast to an Action: a new or moved entry
// needs its weight in the same place.
enum class Action { Left, Right, Down, Drop, Turn, Pause, Gravity };

bool same_piece(const Piece& a, const Piece& b) { return a.shape == b.shape && a.x == b.x && a.y == b.y; }

// A failed ASSERT only returns from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop the test as well.
void expect_well_formed(const Game& game) {
    ASSERT_EQ(game.board.size(), 20u);
    for (const BoardRow& row : game.board) {
        ASSERT_EQ(row.size(), 10u);
        for (Cell cell : row) { ASSERT_LE(cell, 7); }
    }
    for (const Piece* piece : {&game.current, &game.next}) {
        const std::size_t n = piece->shape.size();
        ASSERT_TRUE(n >= 2 && n <= 4);
        for (const auto& row : piece->shape) { ASSERT_EQ(row.size(), n); }
    }
}

// The score must be the one after the step, because GameOver carries the total with the rows just
// cleared included. A GameOver comes last, so looking at the back finds it alone or after
// LinesCleared.
void expect_step_events_allowed(const GameEvents& events, bool was_paused, std::int32_t score) {
    if (was_paused) {
        ASSERT_TRUE(events.empty());
        return;
    }
    ASSERT_FALSE(events.empty());
    ASSERT_LE(events.size(), 2u);
    if (const auto* game_over = std::get_if<GameOver>(&events.back())) { ASSERT_EQ(game_over->score, score); }
    if (events.size() == 1) return;  // any single event
    ASSERT_TRUE(std::holds_alternative<LinesCleared>(events[0]));
    ASSERT_TRUE(std::holds_alternative<GameOver>(events[1]));
}

bool reports_game_over(const GameEvents& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const GameEvent& event) { return std::holds_alternative<GameOver>(event); });
}

// One seed drives both the pieces and the actions, so the seed in a failure's trace replays that
// game with the same standard library.
TEST(PlayProperty, RandomGamesStayWellFormed) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        kind_supply_testing::seed(seed);
        Game game = Game::new_game();
        std::mt19937 actions(static_cast<std::mt19937::result_type>(seed));
        // Weighted towards moves and gravity so that games run long and rows fill.
        std::discrete_distribution<int> pick({3, 3, 2, 1, 2, 0.2, 3});
        for (int i = 0; i < 5000; ++i) {
            const auto action = static_cast<Action>(pick(actions));
            const Game before = game;
            const std::uint32_t score_before = static_cast<std::uint32_t>(game.score);
            bool reported_game_over = false;
            switch (action) {
                case Action::Left:
                case Action::Right:
                case Action::Down: {
                    const std::int32_t dx = action == Action::Left ? -1 : action == Action::Right ? 1 : 0;
                    const std::int32_t dy = action == Action::Down ? 1 : 0;
                    // A true result means the move was refused and the piece stayed put; false
                    // means it moved by exactly (dx, dy).
                    if (game.try_move(dx, dy)) {
                        ASSERT_TRUE(same_piece(game.current, before.current));
                    } else {
                        ASSERT_EQ(game.current.x, before.current.x + dx);
                        ASSERT_EQ(game.current.y, before.current.y + dy);
                    }
                    ASSERT_EQ(game.board, before.board);
                    break;
                }
                case Action::Turn:
                    game.rotate();
                    ASSERT_EQ(game.current.x, before.current.x);  // no kicks, turned or refused
                    ASSERT_EQ(game.current.y, before.current.y);
                    ASSERT_EQ(game.board, before.board);
                    break;
                // Drops and pauses have no checks of their own; those after the switch cover them.
                case Action::Drop: game.hard_drop(); break;
                case Action::Pause: game.toggle_pause(); break;
                case Action::Gravity: {
                    const GameEvents events = game.step();
                    ASSERT_NO_FATAL_FAILURE(expect_step_events_allowed(events, before.paused, game.score)) << "action " << i;
                    reported_game_over = reports_game_over(events);
                    if (before.paused) { ASSERT_TRUE(same_piece(game.current, before.current)); }
                    break;
                }
            }
            ASSERT_NO_FATAL_FAILURE(expect_well_formed(game)) << "action " << i;
            // Only a step sets the flag, always with a GameOver, and only a new game clears it.
            ASSERT_EQ(game.game_over, before.game_over || reported_game_over) << "action " << i;
            // Unsigned subtraction gives the right gain even if the score wraps: from 2147483600
            // to -2147483596 is 100.
            const std::uint32_t gained = static_cast<std::uint32_t>(game.score) - score_before;
            ASSERT_EQ(gained % 100u, 0u);
            // A row scores 100, and one action locks at most one piece, which spans at most four
            // rows.
            ASSERT_LE(gained, 400u);
            // Restarting only at every 500th action leaves stretches of play after game over,
            // which must keep the same rules.
            if (game.game_over && i % 500 == 0) game = Game::new_game();
        }
    }
}

}  // namespace
