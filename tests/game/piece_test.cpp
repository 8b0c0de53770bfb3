/*
 * Checks the pieces, the random draw of their kinds and the games built from them. The draw is
 * tested twice: by statistics over a seeded run, and exactly, with scripted 64-bit values passed
 * to kind_from. Seeds, scripts and entropy sources set through kind_supply_testing stay in force
 * after the call, so a test that depends on particular draws sets its own before drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "game_fixtures.hpp"
#include "kind_generator.hpp"
#include "kind_supply.hpp"

namespace {

// The filled cells of a matrix hold the kind's number plus one, I = 1 to L = 7, which leaves 0 for
// empty.
struct KindCase {
    PieceKind kind;
    Shape shape;
    std::set<Spot> spawn_spots;
};

// The spawn cells are written out rather than computed from SPAWN_X, so moving the spawn column
// means changing them here. With the matrix corner at row 0, column 4, the I's bar in matrix row 1
// covers (1, 4) to (1, 7).
const std::vector<KindCase> kinds = {
    {PieceKind::I, {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 4}, {1, 5}, {1, 6}, {1, 7}}},
    {PieceKind::O, {{2, 2}, {2, 2}}, {{0, 4}, {0, 5}, {1, 4}, {1, 5}}},
    {PieceKind::T, {{0, 3, 0}, {3, 3, 3}, {0, 0, 0}}, {{0, 5}, {1, 4}, {1, 5}, {1, 6}}},
    {PieceKind::S, {{0, 4, 4}, {4, 4, 0}, {0, 0, 0}}, {{0, 5}, {0, 6}, {1, 4}, {1, 5}}},
    {PieceKind::Z, {{5, 5, 0}, {0, 5, 5}, {0, 0, 0}}, {{0, 4}, {0, 5}, {1, 5}, {1, 6}}},
    {PieceKind::J, {{6, 0, 0}, {6, 6, 6}, {0, 0, 0}}, {{0, 4}, {1, 4}, {1, 5}, {1, 6}}},
    {PieceKind::L, {{0, 0, 7}, {7, 7, 7}, {0, 0, 0}}, {{0, 6}, {1, 4}, {1, 5}, {1, 6}}},
};

TEST(Piece, EveryKindHasItsMatrixAndSpawnCells) {
    for (const KindCase& k : kinds) {
        const Piece piece = Piece::of_kind(k.kind);
        SCOPED_TRACE(static_cast<int>(k.kind));
        EXPECT_EQ(piece.shape, k.shape);
        EXPECT_EQ(piece.x, SPAWN_X);
        EXPECT_EQ(piece.y, 0);
        EXPECT_EQ(spots_of(piece), k.spawn_spots);
    }
}

TEST(Piece, CloneIsDeep) {
    Piece original = Piece::of_kind(PieceKind::T);
    original.x = 2;
    original.y = 7;
    Piece copy = original.clone();
    EXPECT_EQ(copy.shape, original.shape);
    EXPECT_EQ(copy.x, 2);
    EXPECT_EQ(copy.y, 7);
    // A write to an empty corner of the copy would show in the original if both shared one matrix.
    copy.shape[0][0] = 9;
    EXPECT_EQ(original.shape[0][0], 0);
}

// The counts per kind test that the draw is uniform; the repeats test that a draw does not depend
// on the one before it.
TEST(Piece, RandomKindsAreUniformAndIndependent) {
    // With a fixed seed the outcome is fixed; the bounds are also about 6 standard deviations
    // wide, so any seed passes in practice.
    kind_supply_testing::seed(20261215);
    constexpr int draws = 700000;
    std::array<int, PIECE_KIND_COUNT> counts{};
    int repeats = 0;
    int previous = -1;
    for (int i = 0; i < draws; ++i) {
        const int kind = static_cast<int>(random_piece_kind());
        // These must be fatal, because the kind indexes counts just below.
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, PIECE_KIND_COUNT);
        ++counts[static_cast<std::size_t>(kind)];
        if (kind == previous) ++repeats;
        previous = kind;
    }
    const double expected = draws / 7.0;
    // The standard deviation of a binomial count, sqrt(n p (1 - p)), is about 293 here, so each
    // count may stray about 1757 from the expected 100000.
    const double sigma = std::sqrt(draws * (1.0 / 7.0) * (6.0 / 7.0));
    for (int count : counts) { EXPECT_NEAR(count, expected, 6 * sigma); }
    EXPECT_NEAR(repeats, (draws - 1) / 7.0, 6 * sigma);  // the same kind twice in a row, 1 in 7
}

// Hands out these values in order, as a generator of uniform 64-bit values would.
struct ScriptedBits {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    std::vector<result_type> values;
    std::size_t taken = 0;

    result_type operator()() {
        // Running out fails the test but still returns 0, a value that kind_from keeps, so a loop
        // that redraws comes to an end.
        if (taken == values.size()) {
            ADD_FAILURE() << "drew more than the " << values.size() << " scripted values";
            return 0;
        }
        return values[taken++];
    }
};

TEST(Piece, KindDrawRedrawsTheTopValuesThatWouldFavourSomeKinds) {
    // 2^64 = 7 k + 2: the two top values would make kinds 0 and 1 likelier, so they are drawn again.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        std::vector<std::uint64_t> values;
        std::uint64_t kind;
        std::size_t taken;
    };
    // A kept value gives its remainder by 7: 7 gives 0, and top - 2 = 7 k - 1 gives 6. The values
    // after a redrawn one are chosen to differ from its remainder: top - 1 would give 0, but 3 is
    // expected.
    const std::vector<Case> cases = {
        {"the smallest value", {0}, 0, 1},
        {"the last of the first block", {6}, 6, 1},
        {"the first of the second block", {7}, 0, 1},
        {"the largest value kept", {top - 2}, 6, 1},
        {"the second largest value, drawn again", {top - 1, 3}, 3, 2},
        {"the largest value, drawn again", {top, 5}, 5, 2},
        {"top values again and again until one is kept", {top, top - 1, top, top - 2}, 6, 4},
    };
    for (const Case& c : cases) {
        ScriptedBits bits{c.values};
        EXPECT_EQ(kind_from(bits), static_cast<PieceKind>(c.kind)) << c.name;
        EXPECT_EQ(bits.taken, c.taken) << c.name;
    }
}

TEST(Piece, RandomPieceStandsAtSpawn) {
    kind_supply_testing::seed(1);
    for (int i = 0; i < 50; ++i) {
        const Piece piece = Piece::random();
        EXPECT_EQ(piece.x, SPAWN_X);
        EXPECT_EQ(piece.y, 0);
        EXPECT_EQ(spots_of(piece).size(), 4u);
    }
}

// The error number is the return value itself, not errno.
int failing_entropy(void*, std::size_t) { return EIO; }

// The generator is seeded when a kind is first needed, so the failure comes out of new_game. An
// exception of another type is not caught here and fails the test.
TEST(Piece, UnseedableGeneratorThrowsItsOwnError) {
    kind_supply_testing::use_entropy_source(failing_entropy);
    try {
        (void)Game::new_game();
        ADD_FAILURE() << "no error";
    } catch (const EntropyUnavailable& error) {
        EXPECT_EQ(error.error_number, EIO);
    }
    // Puts the system's source back; otherwise later draws in this process would meet the failing
    // one.
    kind_supply_testing::use_entropy_source(nullptr);
    EXPECT_NO_THROW((void)Piece::random());  // the system's source seeds it
}

// A game or a piece without a matrix cannot be made.
static_assert(!std::is_default_constructible_v<Game> && !std::is_default_constructible_v<Piece>);

// The kinds are left to chance, since every kind must fit at spawn on an empty board.
TEST(Game, NewGameIsEmptyAndAtSpawn) {
    const Game game = Game::new_game();
    for (const BoardRow& row : game.board)
        for (Cell cell : row) { EXPECT_EQ(cell, 0); }
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.game_over);
    for (const Piece* piece : {&game.current, &game.next}) {
        EXPECT_EQ(piece->x, SPAWN_X);
        EXPECT_EQ(piece->y, 0);
        EXPECT_FALSE(game.collides(piece->shape, piece->x, piece->y));
    }
}

// Two different kinds, so that drawing next before current would show.
TEST(Game, NewGameDrawsCurrentThenNext) {
    kind_supply_testing::script({PieceKind::S, PieceKind::L});
    const Game game = Game::new_game();
    EXPECT_EQ(game.current.shape, shape_of(PieceKind::S));
    EXPECT_EQ(game.next.shape, shape_of(PieceKind::L));
}

TEST(Game, SpawnCopiesNextAndDrawsAnew) {
    Game game = game_with(PieceKind::T, PieceKind::I, {PieceKind::Z});
    // Moves the piece off the spawn row, so that a position left over from the old piece would be
    // noticed.
    game.current.y = 10;
    game.spawn_next();
    EXPECT_EQ(game.current.shape, shape_of(PieceKind::I));
    EXPECT_EQ(game.current.x, SPAWN_X);
    EXPECT_EQ(game.current.y, 0);
    EXPECT_EQ(game.next.shape, shape_of(PieceKind::Z));
    // Changes to the current piece after the spawn must not reach the next one.
    game.rotate();
    game.current.shape[1][0] = 0;
    EXPECT_EQ(game.next.shape, shape_of(PieceKind::Z));
}

}  // namespace
