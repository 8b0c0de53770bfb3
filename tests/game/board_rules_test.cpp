/*
 * Checks the board rules one at a time: when a shape collides, what locking writes and how full
 * rows go. Each test takes a game from game_with, paints its board as text with fill_rows, calls
 * one rule and compares the result, reading changed boards back with row_text. The collision table
 * gets its shapes from the game's own rotate, so a fault in turning shows up there too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game_fixtures.hpp"

namespace {

struct CollisionCase {
    const char* name;
    PieceKind kind;
    int turns;  // quarter turns clockwise before placing
    std::int32_t x;
    std::int32_t y;
    bool collides;
};

// Turns the piece in a throwaway game. A turn that would collide is refused, so the piece first
// moves to where even a 4 by 4 matrix, over columns 3 to 6 and rows 5 to 8, has room.
Shape turned(PieceKind kind, int turns) {
    Game game = game_with(kind);
    game.current.x = 3;
    game.current.y = 5;
    for (int i = 0; i < turns; ++i) game.rotate();
    return game.current.shape;
}

// The walls count above the top as well, while rows above it are free. That makes the cases at the
// largest rows matter: a row sum that wrapped in 32 bits would turn negative and pass as above the
// top.
TEST(Collision, WallsFloorAndTop) {
    // I with its bar in row 1; I turned once has its bar in column 2; O fills its whole matrix.
    const std::vector<CollisionCase> cases = {
        {"I rests on the floor with its empty rows below it", PieceKind::I, 0, 4, 17, false},
        {"I with empty rows two below the floor", PieceKind::I, 0, 4, 18, false},
        {"I bar on row 20", PieceKind::I, 0, 4, 19, true},
        {"I bar from column 0", PieceKind::I, 0, 0, 5, false},
        {"I bar from column -1", PieceKind::I, 0, -1, 5, true},
        {"I bar up to column 9", PieceKind::I, 0, 6, 5, false},
        {"I bar up to column 10", PieceKind::I, 0, 7, 5, true},
        {"upright I with empty columns left of the wall", PieceKind::I, 1, -2, 5, false},
        {"upright I in column -1", PieceKind::I, 1, -3, 5, true},
        {"upright I with empty columns right of the wall", PieceKind::I, 1, 7, 5, false},
        {"upright I in column 10", PieceKind::I, 1, 8, 5, true},
        {"O on row -1 between the walls", PieceKind::O, 0, 4, -1, false},
        {"O far above the top", PieceKind::O, 0, 4, -100, false},
        {"O on row -1 reaching column -1", PieceKind::O, 0, -1, -1, true},
        {"O on row -1 reaching column 10", PieceKind::O, 0, 9, -1, true},
        {"O far outside", PieceKind::O, 0, std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::min(), true},
        // The I's empty top rows stand on the last rows a 32-bit position holds; its bar lies one
        // row further, below the floor.
        {"I with its bar in row 1 at the largest row", PieceKind::I, 0, 4,
         std::numeric_limits<std::int32_t>::max(), true},
        {"I with its bar in row 2 one above the largest row", PieceKind::I, 2, 4,
         std::numeric_limits<std::int32_t>::max() - 1, true},
        {"O on the bottom rows", PieceKind::O, 0, 8, 18, false},
        {"O one row lower", PieceKind::O, 0, 8, 19, true},
    };
    // The board is empty, so walls and floor alone decide, and one const game serves every case.
    const Game game = game_with(PieceKind::O);
    for (const CollisionCase& c : cases) {
        EXPECT_EQ(game.collides(turned(c.kind, c.turns), c.x, c.y), c.collides) << c.name;
    }
}

TEST(Collision, FilledCellsCollideEmptyMatrixCellsNever) {
    Game game = game_with(PieceKind::T);
    fill_rows(game.board, 10, {"....1....."});
    const Shape t = shape_of(PieceKind::T);          // 0 3 0 / 3 3 3 / 0 0 0
    EXPECT_TRUE(game.collides(t, 3, 9));           // bottom row of the T on the filled cell
    EXPECT_TRUE(game.collides(t, 2, 9));           // right end of the bar on it
    // Matrix row 0 now lies on board row 10: its zero at column 0 covers the filled column 4, and
    // its 3 lands on the free column 5.
    EXPECT_FALSE(game.collides(t, 4, 10));         // only the T's empty corner covers it
}

// Locking does not ask whether the piece fits. The 9, a value no kind uses, must become the J's 6,
// and the J's cell on row -1 must vanish without touching another row.
TEST(Lock, CopiesValuesOverwritesAndDropsCellsOutside) {
    Game game = game_with(PieceKind::J);  // 6 0 0 / 6 6 6
    fill_rows(game.board, 0, {"....9....."});
    game.current.x = 4;
    game.current.y = -1;  // matrix row 0 above the top, row 1 on board row 0
    game.lock_piece();
    EXPECT_EQ(row_text(game.board[0]), "....666...");
    for (std::size_t r = 1; r < game.board.size(); ++r) { EXPECT_EQ(row_text(game.board[r]), ".........."); }
    EXPECT_EQ(game.current.y, -1);  // the piece itself is left alone
}

TEST(ClearLines, RemovesFullRowsAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // rows 0 to 19
        std::size_t removed;
        std::vector<std::string> after;
    };
    const std::string empty = "..........";
    const std::string full = "1234567123";
    // Pads with empty rows on top, so that a case lists only its lowest rows.
    auto rows = [&](std::vector<std::string> bottom) {
        std::vector<std::string> all(20 - bottom.size(), empty);
        all.insert(all.end(), bottom.begin(), bottom.end());
        return all;
    };
    std::vector<std::string> many_partial(20);
    // Row r gets r % 9 filled cells, at most 8, so none is full by itself, and neighbours differ,
    // so a row that ends up one off is noticed.
    for (int r = 0; r < 20; ++r) many_partial[r] = std::string(static_cast<std::size_t>(r % 9), '5') + std::string(static_cast<std::size_t>(10 - r % 9), '.');
    auto with_full = [&](std::vector<std::string> board, std::vector<int> full_rows) {
        for (int r : full_rows) board[static_cast<std::size_t>(r)] = full;
        return board;
    };
    // Builds the expected board without clear_lines: the kept rows in their old order under as
    // many empty ones as were removed. With 15 and 19 gone, rows 0 to 14 move down two and rows 16
    // to 18 move down one.
    auto without = [&](const std::vector<std::string>& board, std::vector<int> removed_rows) {
        std::vector<std::string> kept;
        for (int r = 0; r < 20; ++r)
            if (std::find(removed_rows.begin(), removed_rows.end(), r) == removed_rows.end())
                kept.push_back(board[static_cast<std::size_t>(r)]);
        std::vector<std::string> result(removed_rows.size(), empty);
        result.insert(result.end(), kept.begin(), kept.end());
        return result;
    };
    const auto rows_15_19 = with_full(many_partial, {15, 19});
    // Adjacent full rows catch a removal that steps past the row that has just slid into the
    // cleared place.
    const auto rows_16_to_19 = with_full(many_partial, {16, 17, 18, 19});
    const std::vector<Case> cases = {
        {"no full row, one nearly full", rows({"111111111.", "..1......."}), 0,
         rows({"111111111.", "..1......."})},
        {"full bottom row", rows({"..3.......", full}), 1, rows({"..3......."})},
        {"rows 15 and 19 among partial rows", rows_15_19, 2, without(rows_15_19, {15, 19})},
        {"rows 16 to 19", rows_16_to_19, 4, without(rows_16_to_19, {16, 17, 18, 19})},
        {"whole board full", std::vector<std::string>(20, full), 20, std::vector<std::string>(20, empty)},
    };
    for (const Case& c : cases) {
        Game game = game_with(PieceKind::O);
        fill_rows(game.board, 0, c.before);
        EXPECT_EQ(game.clear_lines(), c.removed) << c.name;
        for (std::size_t r = 0; r < 20; ++r)
            EXPECT_EQ(row_text(game.board[r]), c.after[r]) << c.name << ", row " << r;
    }
}

}  // namespace
