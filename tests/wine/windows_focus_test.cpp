// A key held as the window loses the keyboard is let go: the window never sees it come up, and
// a piece would otherwise slide on to the wall with the player's hands off the game. Left is
// pressed and the focus moved elsewhere at once: the piece goes no further than the frames in
// between took it. (Without a window manager Wine gives the window the focus back only when
// asked by one, so the focus's return is not played here.)
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game_window.hpp"

namespace e2e {
namespace {

using LostFocus = GameWindow;

TEST_F(LostFocus, LetsGoOfTheKeysHeld) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));  // gravity moves nothing meanwhile
    // At the right wall first, so that the piece has most of the well to slide across.
    press("Right");
    const auto at_right_wall = wait_for_screen([](const Picture& picture) {
        const Cells piece = playfield_cells(picture, colour::GREEN);
        return !piece.empty() && std::ranges::any_of(piece, [](const CellAt& cell) { return cell.column == COLUMNS - 1; });
    });
    release("Right");
    ASSERT_TRUE(at_right_wall);
    const Cells start = playfield_cells(*wait_for_screen([](const Picture&) { return true; }), colour::GREEN);

    // The focus goes as soon as Left is seen to act: the square left of the piece's leftmost
    // cell turns green (one pixel, read in a fraction of a frame).
    const auto leftmost_cell = std::ranges::min(start, {}, &CellAt::column);
    const int x = (leftmost_cell.column - 1) * CELL + CELL / 2;
    const int y = leftmost_cell.row * CELL + CELL / 2;
    press("Left");
    const bool moved = test_support::wait_for(
        [&] { return client().pixel_at(window(), x, y) == std::optional{colour::GREEN}; }, test_support::GENEROUS_WAIT);
    client().focus_elsewhere();
    ASSERT_TRUE(moved) << "Left did not move the piece";
    // Time for the piece to reach the left wall many times over, were Left still held.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    release("Left");
    const Cells away = playfield_cells(*capture(), colour::GREEN);
    EXPECT_GT(leftmost_column(away), 0) << "the piece slid to the wall with the focus elsewhere: " << describe(away)
                                        << ", from " << describe(start);
}

}  // namespace
}  // namespace e2e
