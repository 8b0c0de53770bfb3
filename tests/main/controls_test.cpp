#include <gtest/gtest.h>

#include "../game/game_fixtures.hpp"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "controls.hpp"
#include "fatal_error.hpp"
#include "recorded_calls.hpp"
#include "report_line.hpp"

namespace {

using recording_double::Frame;

class Controls : public ::testing::Test {
protected:
    void SetUp() override { recording_double::reset(); }

    Game game = game_with(PieceKind::T, PieceKind::O, {PieceKind::O});
    Timers timers;

    // One pass of update_frame with these keys held and pressed and a frame of dt seconds.
    void pass(float dt, std::vector<int> held = {}, std::vector<int> pressed = {}) {
        recording_double::set_frame(Frame{std::move(held), std::move(pressed), dt, false});
        update_frame(game, timers, dt);
    }

    // A game whose every spawned piece collides at once: each step reports GameOver.
    void block_the_spawn() {
        fill_rows(game.board, 2, {"....1....."});
        game.current = Piece::of_kind(PieceKind::O);
    }
};

TEST_F(Controls, KeysAreTestedOnceEachInOrderWhateverIsHeld) {
    // A key that is down must not spare the test of the next one.
    const std::vector<int> every_key = {KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_SPACE, KEY_UP, KEY_P};
    for (const std::vector<int>& keys : {std::vector<int>{}, every_key}) {
        recording_double::reset();
        pass(0.0f, keys, keys);
        EXPECT_EQ(described_calls({"IsKeyDown", "IsKeyPressed"}),
                  (std::vector<std::string>{"IsKeyDown 263", "IsKeyDown 262", "IsKeyDown 264", "IsKeyPressed 32",
                                            "IsKeyPressed 265", "IsKeyPressed 80"}))
            << keys.size() << " keys held and pressed";
    }
}

TEST_F(Controls, LeftAndRightHeldTogetherLeaveThePieceWhereItIs) {
    for (int i = 0; i < 5; ++i) pass(0.0f, {KEY_LEFT, KEY_RIGHT});
    EXPECT_EQ(game.current.x, SPAWN_X);
}

TEST_F(Controls, SpaceThenUpTurnsTheNewPiece) {
    game.next = Piece::of_kind(PieceKind::T);
    pass(0.0f, {}, {KEY_SPACE, KEY_UP});
    EXPECT_EQ(game.board[19][5], 3);  // the T dropped
    EXPECT_EQ(game.current.y, 0);
    EXPECT_EQ(game.current.shape, (Shape{{0, 3, 0}, {0, 3, 3}, {0, 3, 0}}));  // the new T turned
}

TEST_F(Controls, HeldArrowsRepeatEveryPassHeldUpAndSpaceActOnce) {
    for (int i = 0; i < 10; ++i) pass(0.0f, {KEY_LEFT});
    EXPECT_EQ(game.current.x, 0);
    pass(0.0f, {}, {KEY_UP});
    const Shape turned_once = game.current.shape;
    for (int i = 0; i < 5; ++i) pass(0.0f, {KEY_UP});
    EXPECT_EQ(game.current.shape, turned_once);
    pass(0.0f, {}, {KEY_SPACE});
    for (int i = 0; i < 5; ++i) pass(0.0f, {KEY_SPACE});
    int filled = 0;
    for (const auto& row : game.board)
        for (Cell cell : row) filled += cell != 0;
    EXPECT_EQ(filled, 4);
    for (int i = 0; i < 3; ++i) pass(0.0f, {KEY_DOWN});
    EXPECT_EQ(game.current.y, 3);
}

// Frame lengths that a float holds exactly, so that the passes in which the steps fall are the
// rule's: a step once half a second has gathered, what gathered beyond it kept for the next.
TEST_F(Controls, GravityStepsOnceHalfASecondHasGathered) {
    const struct {
        float dt;
        int passes;
        std::vector<int> stepping_passes;  // counted from 1
    } cases[] = {
        {1.0f / 32.0f, 40, {16, 32}},
        {0.125f, 20, {4, 8, 12, 16, 20}},
        {0.375f, 10, {2, 3, 4, 6, 7, 8, 10}},  // 0.75, 0.625 and 0.5 gathered, then 0.375 again
    };
    for (const auto& c : cases) {
        game = game_with(PieceKind::T, PieceKind::O, {PieceKind::O});
        timers = Timers{};
        std::vector<int> stepped;
        for (int i = 1; i <= c.passes; ++i) {
            const std::int32_t y = game.current.y;
            pass(c.dt);
            if (game.current.y != y) stepped.push_back(i);
        }
        EXPECT_EQ(stepped, c.stepping_passes) << "frames of " << c.dt << " s";
    }
}

TEST_F(Controls, LongFrameRunsOneStepPerPassAndKeepsTheSurplus) {
    pass(2.2f);
    EXPECT_EQ(game.current.y, 1);
    EXPECT_FLOAT_EQ(timers.gravity_timer, 1.7f);
    const std::vector<float> left = {1.7f + 1.0f / 30 - 0.5f, 1.7f + 2.0f / 30 - 1.0f, 1.7f + 3.0f / 30 - 1.5f};
    for (int i = 0; i < 3; ++i) {
        pass(1.0f / 30.0f);
        EXPECT_EQ(game.current.y, 2 + i);
        EXPECT_NEAR(timers.gravity_timer, left[static_cast<std::size_t>(i)], 1e-5);
    }
    pass(1.0f / 30.0f);
    EXPECT_EQ(game.current.y, 4);  // 0.33 s left: no step
}

TEST_F(Controls, PauseStopsGravityWithoutABacklog) {
    timers.gravity_timer = 0.49f;
    pass(0.02f, {}, {KEY_P});  // the step due in this pass already sees the pause
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(game.current.y, 0);
    EXPECT_NEAR(timers.gravity_timer, 0.01f, 1e-6);
    for (int i = 0; i < 90; ++i) pass(1.0f / 30.0f);
    EXPECT_EQ(game.current.y, 0);
    EXPECT_LT(timers.gravity_timer, GRAVITY_INTERVAL);
    pass(0.0f, {KEY_RIGHT});  // keys act while paused
    EXPECT_EQ(game.current.x, SPAWN_X + 1);
    pass(1.0f / 30.0f, {}, {KEY_P});
    EXPECT_FALSE(game.paused);
    for (int i = 0; i < 15; ++i) pass(1.0f / 30.0f);
    EXPECT_EQ(game.current.y, 1);  // the normal pace again: one step in half a second, no burst
}

TEST_F(Controls, RestartAfterGameOverEventsAddUpToTwoSeconds) {
    block_the_spawn();
    for (int step = 1; step <= 3; ++step) {
        pass(0.5f);
        EXPECT_TRUE(game.game_over);
        EXPECT_FLOAT_EQ(timers.restart_timer, 0.5f * static_cast<float>(step));
    }
    pass(0.0f, {}, {KEY_P});  // keys act after game over
    EXPECT_TRUE(game.paused);
    pass(0.0f, {}, {KEY_P});
    game.board[5][0] = 1;  // marks the old game
    game.score = 500;
    pass(0.5f);            // the fourth GameOver reaches 2.0
    EXPECT_FALSE(game.game_over);
    EXPECT_EQ(game.board[5][0], 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(timers.restart_timer, 0.0f);
    EXPECT_EQ(timers.gravity_timer, 0.0f);  // only the step's own 0.5 was taken off
}

TEST_F(Controls, RestartAddsTheWholeGatheredTime) {
    block_the_spawn();
    pass(1.2f);
    EXPECT_FLOAT_EQ(timers.restart_timer, 1.2f);
    pass(0.8f);  // 0.7 + 0.8 = 1.5 gathered: 2.7 in all
    EXPECT_FALSE(game.game_over);
    EXPECT_EQ(timers.restart_timer, 0.0f);
    EXPECT_FLOAT_EQ(timers.gravity_timer, 1.0f);
}

TEST_F(Controls, LinesClearedWritesItsLineBeforeGameOverRestarts) {
    // The O lands on the floor, fills the bottom row, and the next O spawns onto a blocker.
    game.current = Piece::of_kind(PieceKind::O);
    game.current.y = 18;
    fill_rows(game.board, 0, {"....1....."});  // moves to row 1 as the full row goes
    fill_rows(game.board, 19, {"1111..1111"});
    timers.restart_timer = 1.8f;
    testing::internal::CaptureStdout();
    pass(0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Lines cleared: 1\n");
    EXPECT_FALSE(game.game_over);  // 1.8 + 0.5 restarted it
    EXPECT_EQ(game.score, 0);
}

TEST_F(Controls, ARefusedLineStopsThePassBeforeTheRestart) {
    game.current = Piece::of_kind(PieceKind::O);
    game.current.y = 18;
    fill_rows(game.board, 0, {"....1....."});
    fill_rows(game.board, 19, {"1111..1111"});
    timers.restart_timer = 1.8f;
    std::fflush(stdout);
    const int saved_stdout = dup(STDOUT_FILENO);
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    try {
        pass(0.5f);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "failed printing to stdout: No space left on device");
    }
    dup2(saved_stdout, STDOUT_FILENO);
    close(saved_stdout);
    close(full);
    EXPECT_TRUE(game.game_over);  // the GameOver after the line was never handled
    EXPECT_FLOAT_EQ(timers.restart_timer, 1.8f);
}

TEST_F(Controls, HardDropScoresButWritesNoLine) {
    game.current = Piece::of_kind(PieceKind::O);
    fill_rows(game.board, 19, {"1111..1111"});
    testing::internal::CaptureStdout();
    pass(0.0f, {}, {KEY_SPACE});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(game.score, 100);
}

TEST(LinesClearedLine, AnyCountFits) {
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {3, "Lines cleared: 3\n"},
        {std::numeric_limits<std::size_t>::max(), "Lines cleared: 18446744073709551615\n"},
    };
    for (const auto& [count, line] : cases) {
        testing::internal::CaptureStdout();
        write_report_line(count);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
}

}  // namespace
