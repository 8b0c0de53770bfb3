#include <gtest/gtest.h>

#include <limits>

#include "game_fixtures.hpp"

namespace {

// A game whose current O rests on the floor in columns 4 and 5, ready to lock.
Game resting_o(std::vector<std::string> bottom_rows, PieceKind next) {
    Game game = game_with(PieceKind::O, next);
    fill_rows(game.board, BOARD_HEIGHT - static_cast<int>(bottom_rows.size()), bottom_rows);
    game.current.y = 18;
    return game;
}

TEST(Step, EventsForEachOutcome) {
    const std::string gap = "1111..1111";
    struct Case {
        const char* name;
        Game game;
        GameEvents events;
        std::int32_t score;
        bool game_over;
    };
    // The T spawns over (0, 5) and row 1 from column 4 to 6.
    Game blocked_spawn = resting_o({"1.........", "1........."}, PieceKind::T);
    fill_rows(blocked_spawn.board, 1, {"....9....."});
    Game blocked_with_lines = resting_o({gap}, PieceKind::T);
    fill_rows(blocked_with_lines.board, 0, {"....9....."});  // row 1 once the full row is gone
    blocked_with_lines.score = 900;
    Game falling = game_with(PieceKind::T);
    Game paused = game_with(PieceKind::T);
    paused.paused = true;

    std::vector<Case> cases;
    cases.push_back({"paused", paused, {}, 0, false});
    cases.push_back({"moved down", falling, {Tick{}}, 0, false});
    cases.push_back({"locked, nothing full, the new piece fits", resting_o({"1.........", "1........."}, PieceKind::T), {Tick{}}, 0, false});
    cases.push_back({"locked, two rows full", resting_o({gap, gap}, PieceKind::T), {LinesCleared{2}}, 200, false});
    cases.push_back({"locked, nothing full, the new piece collides", blocked_spawn, {GameOver{0}}, 0, true});
    cases.push_back({"locked, one row full from 900, the new piece collides", blocked_with_lines,
                     {LinesCleared{1}, GameOver{1000}}, 1000, true});
    for (Case& c : cases) {
        const Piece before = c.game.current;
        EXPECT_EQ(c.game.step(), c.events) << c.name;
        EXPECT_EQ(c.game.score, c.score) << c.name;
        EXPECT_EQ(c.game.game_over, c.game_over) << c.name;
        if (c.events.empty()) { EXPECT_EQ(c.game.current.y, before.y) << c.name; }
    }
}

TEST(Step, GameOverRepeatsAndPlayGoesOn) {
    Game game = game_with(PieceKind::O, PieceKind::O, {PieceKind::O});
    fill_rows(game.board, 2, {"....1....."});  // every O spawned lands at once on it
    int game_overs = 0;
    for (int i = 0; i < 12; ++i) {
        const GameEvents events = game.step();
        ASSERT_EQ(events.size(), 1u);
        if (std::holds_alternative<GameOver>(events[0])) ++game_overs;
    }
    EXPECT_TRUE(game.game_over);
    EXPECT_EQ(game_overs, 12);
    game.hard_drop();  // actions still act: the colliding O locks one row higher
    EXPECT_EQ(row_text(game.board[0]), "....22....");
    game.toggle_pause();
    EXPECT_TRUE(game.step().empty());
}

TEST(Score, WrapsAroundAtThe32BitLimit) {
    Game game = resting_o({"1111..1111", "1111..1111"}, PieceKind::T);
    game.score = std::numeric_limits<std::int32_t>::max() - 99;
    EXPECT_EQ(game.step(), (GameEvents{LinesCleared{2}}));
    EXPECT_EQ(game.score, std::numeric_limits<std::int32_t>::min() + 100);
}

}  // namespace
