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
        std::int32_t y_after;  // of the current piece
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
    cases.push_back({"paused", paused, {}, 0, false, 0});
    cases.push_back({"moved down", falling, {Tick{}}, 0, false, 1});
    cases.push_back({"locked, nothing full, the new piece fits", resting_o({"1.........", "1........."}, PieceKind::T), {Tick{}}, 0, false, 0});
    cases.push_back({"locked, two rows full", resting_o({gap, gap}, PieceKind::T), {LinesCleared{2}}, 200, false, 0});
    cases.push_back({"locked, nothing full, the new piece collides", blocked_spawn, {GameOver{0}}, 0, true, 0});
    cases.push_back({"locked, one row full from 900, the new piece collides", blocked_with_lines,
                     {LinesCleared{1}, GameOver{1000}}, 1000, true, 0});
    for (Case& c : cases) {
        const Board board_before = c.game.board;
        EXPECT_EQ(c.game.step(), c.events) << c.name;
        EXPECT_EQ(c.game.score, c.score) << c.name;
        EXPECT_EQ(c.game.game_over, c.game_over) << c.name;
        EXPECT_EQ(c.game.current.y, c.y_after) << c.name;
        if (c.y_after != 0 || c.events.empty()) { EXPECT_EQ(c.game.board, board_before) << c.name; }
    }
}

TEST(Step, GameOverRepeatsAndPlayGoesOn) {
    // Each spawn collides with the pieces locked before it at the top; every kind in turn, so
    // that each spawn shows.
    const std::vector<PieceKind> later = {PieceKind::I, PieceKind::S, PieceKind::Z, PieceKind::J, PieceKind::L};
    Game game = game_with(PieceKind::O, PieceKind::T, later);
    fill_rows(game.board, 2, {"....1....."});  // the O rests on it at once
    std::vector<PieceKind> spawned = {PieceKind::T};
    for (std::size_t i = 0; spawned.size() < 12; ++i) spawned.push_back(later[i % later.size()]);
    PieceKind landing_kind = PieceKind::O;
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece landing = game.current;
        ASSERT_EQ(game.step(), (GameEvents{GameOver{0}}));
        ASSERT_TRUE(game.game_over);
        const auto value = static_cast<Cell>(static_cast<int>(landing_kind) + 1);
        for (const auto& [row, column] : spots_of(landing)) {  // locked where it stood
            ASSERT_EQ(game.board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], value);
        }
        ASSERT_EQ(game.current.shape, shape_of(spawned[i]));
        ASSERT_EQ(game.current.y, 0);
        landing_kind = spawned[i];
    }
    ASSERT_EQ(game.current.shape, shape_of(PieceKind::I));
    const BoardRow row_1 = game.board[1];
    game.hard_drop();  // actions still act: the I colliding at row 1 locks one row higher
    EXPECT_EQ(row_text(game.board[0]), "....1111..");
    EXPECT_EQ(game.board[1], row_1);
    game.toggle_pause();
    EXPECT_TRUE(game.step().empty());
}

TEST(Step, AfterGameOverGravityMovesLocksAndSpawnsAndTheFlagStays) {
    Game game = game_with(PieceKind::O, PieceKind::T, {PieceKind::I, PieceKind::S});
    fill_rows(game.board, 2, {"....1....."});
    ASSERT_EQ(game.step(), (GameEvents{GameOver{0}}));  // the T spawns onto the locked O
    game.board = empty_board();                          // now the T fits where it stands

    EXPECT_EQ(game.step(), (GameEvents{Tick{}}));
    EXPECT_EQ(game.current.y, 1);
    EXPECT_TRUE(game.game_over);

    game.current.y = 18;  // on the floor
    EXPECT_EQ(game.step(), (GameEvents{Tick{}}));  // locks the T; the I spawned fits
    EXPECT_EQ(row_text(game.board[18]), ".....3....");
    EXPECT_EQ(row_text(game.board[19]), "....333...");
    EXPECT_EQ(game.current.shape, shape_of(PieceKind::I));
    EXPECT_EQ(game.next.shape, shape_of(PieceKind::S));
    EXPECT_TRUE(game.game_over);  // only a new game clears it
}

TEST(Score, WrapsAroundAtThe32BitLimit) {
    Game game = resting_o({"1111..1111", "1111..1111"}, PieceKind::T);
    game.score = std::numeric_limits<std::int32_t>::max() - 99;
    EXPECT_EQ(game.step(), (GameEvents{LinesCleared{2}}));
    EXPECT_EQ(game.score, std::numeric_limits<std::int32_t>::min() + 100);
}

}  // namespace
