/*
 * Checks the player's actions on a game built for each case: moving, turning, hard drop and pause.
 * The tests set the board and the current piece directly, call one action and compare the fields
 * afterwards. try_move returns true when the move is refused, so a loop on its negation pushes the
 * piece until something stops it. A refused move or turn must leave the piece as it was.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game_fixtures.hpp"

namespace {

// The O fills two columns and two rows from its position. At row 17 it covers rows 17 and 18, so
// the filled cells in row 19 stop it; at column 8 it covers columns 8 and 9, against the right
// wall.
TEST(Move, RefusedAtWallsAndOnFilledCellsWithoutLocking) {
    Game game = game_with(PieceKind::O);
    fill_rows(game.board, 19, {"....11...."});
    game.current.y = 17;  // resting on the filled cells
    const Board before = game.board;
    EXPECT_TRUE(game.try_move(0, 1));
    EXPECT_EQ(game.current.y, 17);
    EXPECT_EQ(game.board, before);

    int moves = 0;
    while (!game.try_move(-1, 0)) ++moves;
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(game.current.x, 0);
    while (!game.try_move(1, 0)) ++moves;
    EXPECT_EQ(game.current.x, 8);
    EXPECT_FALSE(game.try_move(0, 1));  // off the filled cells, down to the floor
    EXPECT_TRUE(game.try_move(0, 1));
    EXPECT_EQ(game.current.y, 18);
}

TEST(Move, EmptyMatrixColumnsMayStandOutsideTheWalls) {
    struct Case {
        int turns;
        std::int32_t leftmost;
        std::int32_t rightmost;
    };
    for (const Case& c : {Case{0, 0, 6}, Case{1, -2, 7}}) {
        Game game = game_with(PieceKind::I);
        // Leaves room for the upright bar, which then covers rows 5 to 8.
        game.current.y = 5;
        for (int i = 0; i < c.turns; ++i) game.rotate();
        while (!game.try_move(-1, 0)) {}
        EXPECT_EQ(game.current.x, c.leftmost);
        while (!game.try_move(1, 0)) {}
        EXPECT_EQ(game.current.x, c.rightmost);
    }
}

// A sum outside the 32-bit range must count as a refusal and leave the position alone, while a
// far-off target that fits the range is judged like another: rows above the top are allowed. For
// example, the largest row plus the smallest value is exactly -1, a valid row, but the smallest
// column added to itself would wrap to 0.
TEST(Move, RefusedWhenTheTargetLiesBeyondThe32BitRange) {
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t x, y;    // where the O stands before the move
        std::int32_t dx, dy;
        bool refused;
        std::int32_t x_after, y_after;
    };
    // A wrapped-around sum would land some of these on the board or above its top, where the O fits.
    const std::vector<Case> cases = {
        {"right past the largest column", 4, 5, max, 0, true, 4, 5},
        {"left past the smallest column, which wraps to column 0", min, 5, min, 0, true, min, 5},
        {"up to the smallest row, far above the top", 4, 0, 0, min, false, 4, min},
        {"one row above the smallest row", 4, min, 0, -1, true, 4, min},
        {"up past the smallest row, which wraps to row 0", 4, min, 0, min, true, 4, min},
        {"down past the largest row, which wraps above the top", 4, max, 0, 1, true, 4, max},
        {"from the board down past the largest row", 4, 5, 0, max, true, 4, 5},
        {"from the largest row up to row -1", 4, max, 0, min, false, 4, -1},
        {"from the smallest row down to row -1", 4, min, 0, max, false, 4, -1},
    };
    for (const Case& c : cases) {
        Game game = game_with(PieceKind::O);
        game.current.x = c.x;
        game.current.y = c.y;
        EXPECT_EQ(game.try_move(c.dx, c.dy), c.refused) << c.name;
        EXPECT_EQ(game.current.x, c.x_after) << c.name;
        EXPECT_EQ(game.current.y, c.y_after) << c.name;
        EXPECT_EQ(game.current.shape, shape_of(PieceKind::O)) << c.name;
    }
}

// Turns are clockwise: the I's bar goes from matrix column 2 to row 2, then to column 1, and the
// fourth turn restores the first shape. The position must not change on the way.
TEST(Rotate, FourTurnsOfEveryKind) {
    const Shape t1 = {{0, 3, 0}, {0, 3, 3}, {0, 3, 0}};
    const Shape i1 = {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
    const Shape i2 = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    const Shape i3 = {{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}};
    for (int k = 0; k < PIECE_KIND_COUNT; ++k) {
        const auto kind = static_cast<PieceKind>(k);
        Game game = game_with(kind);
        // Far enough from the top and the floor for a four-row matrix to turn freely, as it covers
        // rows 8 to 11 at most.
        game.current.y = 8;
        std::vector<Shape> seen{game.current.shape};
        for (int turn = 0; turn < 4; ++turn) {
            game.rotate();
            seen.push_back(game.current.shape);
        }
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[4], seen[0]);
        EXPECT_EQ(game.current.x, SPAWN_X);
        EXPECT_EQ(game.current.y, 8);
        if (kind == PieceKind::T) { EXPECT_EQ(seen[1], t1); }
        if (kind == PieceKind::I) { EXPECT_EQ(std::vector<Shape>(seen.begin() + 1, seen.begin() + 4), (std::vector<Shape>{i1, i2, i3})); }
        if (kind == PieceKind::O) { EXPECT_EQ(seen[1], seen[0]); }
        for (const Shape& shape : seen) {  // same cells, just turned
            // A cell of the piece holds k + 1 and counts 1. Another non-zero value adds 100, so a
            // wrong one cannot hide in a total of 4.
            int filled = 0;
            for (const auto& row : shape)
                for (Cell cell : row) filled += cell == k + 1 ? 1 : (cell == 0 ? 0 : 100);
            EXPECT_EQ(filled, 4);
        }
    }
}

TEST(Rotate, RefusedAsAWholeWithoutKicks) {
    {   // the I with its bar in column 1, standing in board column 0
        Game game = game_with(PieceKind::I);
        game.current.y = 5;
        for (int i = 0; i < 3; ++i) game.rotate();
        // From column 4 to -1, which brings matrix column 1 onto board column 0. The next turn
        // would lay the bar flat from column -1, outside the wall, and no sideways shift may
        // rescue it.
        ASSERT_FALSE(game.try_move(-5, 0));
        ASSERT_EQ(game.current.x, -1);
        const Piece before = game.current;
        game.rotate();
        EXPECT_EQ(game.current.shape, before.shape);
        EXPECT_EQ(game.current.x, -1);
    }
    {   // the T on the floor: its turn would reach row 20
        Game game = game_with(PieceKind::T);
        // The unturned T has an empty bottom matrix row, so it fits here with its cells in rows 18
        // and 19.
        game.current.y = 18;
        const Shape before = game.current.shape;
        game.rotate();
        EXPECT_EQ(game.current.shape, before);
    }
    {   // onto a filled cell
        Game game = game_with(PieceKind::T);
        // The turned T would have its lowest cell in matrix row 2, column 1; with the piece at
        // column 4 and row 0, that is this filled cell.
        fill_rows(game.board, 2, {".....1...."});
        const Shape before = game.current.shape;
        game.rotate();
        EXPECT_EQ(game.current.shape, before);
        EXPECT_EQ(game.current.y, 0);
    }
}

// A hard drop locks the piece at once and makes the next one current at row 0. The drop itself
// earns no points.
TEST(HardDrop, LandsOnTheFloor) {
    {
        Game game = game_with(PieceKind::O, PieceKind::L);
        game.hard_drop();
        EXPECT_EQ(row_text(game.board[18]), "....22....");
        EXPECT_EQ(row_text(game.board[19]), "....22....");
        EXPECT_EQ(game.current.shape, shape_of(PieceKind::L));
        EXPECT_EQ(game.current.y, 0);
        EXPECT_EQ(game.score, 0);
    }
    {
        // The I's bar lies in matrix row 1, so it rests on row 19 while the piece's own position
        // is row 18.
        Game game = game_with(PieceKind::I);
        game.hard_drop();
        EXPECT_EQ(row_text(game.board[19]), "....1111..");
        EXPECT_EQ(row_text(game.board[18]), "..........");
    }
}

TEST(HardDrop, ScoresClearedRowsAndWorksWhilePaused) {
    Game game = game_with(PieceKind::O);
    // The O falls through the gap in columns 4 and 5 and completes rows 18 and 19. Both are
    // cleared for 200 points, and the partial row 17 sinks two rows to the floor.
    fill_rows(game.board, 17, {"1.1...1.1.", "1111..1111", "1111..1111"});
    game.paused = true;
    game.hard_drop();
    EXPECT_EQ(game.score, 200);
    EXPECT_EQ(row_text(game.board[19]), "1.1...1.1.");
    EXPECT_EQ(row_text(game.board[18]), "..........");
    EXPECT_TRUE(game.paused);
    EXPECT_FALSE(game.game_over);
}

TEST(HardDrop, FromACollidingPositionLocksOneRowHigher) {
    Game game = game_with(PieceKind::O);
    fill_rows(game.board, 0, {"....11....", "....11...."});
    game.hard_drop();  // the O at rows 0 and 1 collides where it stands: lock at y = -1
    // At y = -1 the O's upper half is above the board and leaves nothing there; its lower half
    // replaces the cells of row 0, and row 1 stays as it was.
    EXPECT_EQ(row_text(game.board[0]), "....22....");
    EXPECT_EQ(row_text(game.board[1]), "....11....");
    EXPECT_FALSE(game.game_over);
}

TEST(Pause, TogglesOnlyTheFlag) {
    Game game = game_with(PieceKind::T);
    // A filled cell and a score make an accidental reset of the board or the points visible.
    game.board[19][0] = 4;
    game.score = 300;
    for (bool expected : {true, false}) {
        // Copied anew in each pass, so pausing and resuming are each compared with the state just
        // before them.
        const Game before = game;
        game.toggle_pause();
        EXPECT_EQ(game.paused, expected);
        EXPECT_EQ(game.board, before.board);
        EXPECT_EQ(game.current.shape, before.current.shape);
        EXPECT_EQ(game.current.y, before.current.y);
        EXPECT_EQ(game.next.shape, before.next.shape);
        EXPECT_EQ(game.score, 300);
        EXPECT_FALSE(game.game_over);
    }
}

}  // namespace
