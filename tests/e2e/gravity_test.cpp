// Time in the game as a player meets it: gravity brings the piece down a row at a time, P stops
// and restarts it, and a stack that reaches the top ends the game, after which a new one
// starts by itself.
#include <gtest/gtest.h>

#include <thread>

#include "game_window.hpp"

namespace e2e {
namespace {

using Gravity = GameWindow;

// The same cells moved down by one or more whole rows.
bool fell_by_rows(const Cells& from, const Cells& to) {
    if (from.size() != to.size() || from.empty() || to.begin()->row <= from.begin()->row) return false;
    const int rows = to.begin()->row - from.begin()->row;
    Cells moved;
    for (const CellAt& cell : from) moved.insert({cell.row + rows, cell.column});
    return moved == to;
}

bool moved_at_all(const Picture& picture, const Cells& from) {
    const Cells now = playfield_cells(picture, colour::GREEN);
    return !now.empty() && now != from;
}

bool game_over_shows(const Picture& picture) {
    return shows_text(picture, STATE_LABEL_Y) && playfield_cells(picture, colour::GREEN).empty() &&
           playfield_cells(picture, colour::RED).empty() && preview_cells(picture).empty();
}

TEST_F(Gravity, MovesThePieceDownRowByRowAndPauseStopsIt) {
    ASSERT_NO_FATAL_FAILURE(launch());
    auto frame = wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); });
    ASSERT_TRUE(frame);
    Cells piece = playfield_cells(*frame, colour::GREEN);

    for (int step = 0; step < 3; ++step) {
        frame = wait_for_screen([&piece](const Picture& picture) { return moved_at_all(picture, piece); });
        ASSERT_TRUE(frame) << "gravity never moved the piece from " << describe(piece);
        const Cells now = playfield_cells(*frame, colour::GREEN);
        EXPECT_TRUE(fell_by_rows(piece, now)) << describe(piece) << "became " << describe(now);
        EXPECT_EQ(playfield_mismatch(*frame, squares_of(now, colour::GREEN)), "");
        piece = now;
    }
    // Gravity gathers the time between frames: it can never have run more steps than half
    // seconds have passed.
    const auto fallen = unturned_piece(*frame);
    ASSERT_TRUE(fallen);
    EXPECT_LE(fallen->y * 0.5, seconds_since_start());

    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    const Cells paused_at = playfield_cells(*capture(), colour::GREEN);
    std::this_thread::sleep_for(std::chrono::milliseconds{1600});  // three gravity intervals and more
    const auto still = capture();
    ASSERT_TRUE(still);
    EXPECT_EQ(playfield_cells(*still, colour::GREEN), paused_at) << "the piece moved while paused";
    EXPECT_TRUE(shows_text(*still, STATE_LABEL_Y));

    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(false));
    frame = wait_for_screen([&paused_at](const Picture& picture) { return moved_at_all(picture, paused_at); });
    ASSERT_TRUE(frame) << "gravity did not resume";
    EXPECT_TRUE(fell_by_rows(paused_at, playfield_cells(*frame, colour::GREEN)));
}

TEST_F(Gravity, AStackToTheTopEndsTheGameAndAFreshOneFollows) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto first = wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); });
    ASSERT_TRUE(first);

    // Drop piece after piece where it appears until the game is over.
    std::optional<Picture> over;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{2};
    while (!over && std::chrono::steady_clock::now() < deadline) {
        const auto now = capture();
        ASSERT_TRUE(now) << "the window went away; standard error:\n" << process().standard_error();
        if (game_over_shows(*now)) {
            over = now;
            break;
        }
        const Cells red = playfield_cells(*now, colour::RED);
        tap("space");
        wait_for_screen(
            [&red](const Picture& picture) {
                return game_over_shows(picture) || playfield_cells(picture, colour::RED) != red;
            },
            std::chrono::seconds{3});
    }
    ASSERT_TRUE(over) << "no \"Game Over\" after two minutes of drops";
    // Only the grid and the texts: no settled cells, no piece, no preview.
    EXPECT_EQ(playfield_mismatch(*over, {}), "");
    EXPECT_EQ(panel_mismatch(*over, {}, {NEXT_LABEL_Y, SCORE_LABEL_Y, STATE_LABEL_Y}), "");

    const auto fresh = wait_for_screen([](const Picture& picture) {
        return !shows_text(picture, STATE_LABEL_Y) && playfield_cells(picture, colour::RED).empty() &&
               unturned_piece(picture).has_value();
    });
    ASSERT_TRUE(fresh) << "no new game followed";
    EXPECT_TRUE(recognise_preview(preview_cells(*fresh)).has_value());
    EXPECT_EQ(label_pixels(*fresh, SCORE_LABEL_Y), label_pixels(*first, SCORE_LABEL_Y)) << "the score is not 0 again";
}

}  // namespace
}  // namespace e2e
