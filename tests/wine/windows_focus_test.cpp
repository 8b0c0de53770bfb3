// A key held as the window loses the keyboard is let go: the window never sees it come up, and
// the pieces would otherwise go on sliding with the player's hands off the game. Left is held
// until the piece stands at the left wall, where it can go no further, and only then is the focus
// moved elsewhere; gravity lands that piece, and the next one must stay in the column it comes
// in at. However late the focus's move reaches the window on a busy machine, it comes in time:
// the piece takes seconds to land. (Without a window manager Wine gives the window the focus
// back only when asked by one, so the focus's return is not played here.)
#include <gtest/gtest.h>

#include <thread>

#include "game_window.hpp"

namespace e2e {
namespace {

using LostFocus = GameWindow;

TEST_F(LostFocus, LetsGoOfTheKeysHeld) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    press("Left");
    const bool at_left_wall = wait_for_screen([](const Picture& picture) {
        const Cells piece = playfield_cells(picture, colour::GREEN);
        return !piece.empty() && leftmost_column(piece) == 0;
    }).has_value();
    client().focus_elsewhere();
    ASSERT_TRUE(at_left_wall) << "Left held did not take the piece to the wall";

    // The next piece, once the first has landed: green cells clear of the wall above red ones.
    const auto next_piece = wait_for_screen([](const Picture& picture) {
        const Cells piece = playfield_cells(picture, colour::GREEN);
        return !piece.empty() && leftmost_column(piece) > 0 && !playfield_cells(picture, colour::RED).empty();
    });
    ASSERT_TRUE(next_piece) << "no next piece came in";
    const Cells came_in = playfield_cells(*next_piece, colour::GREEN);
    // Time for the piece to slide to the wall many times over, were Left still held.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Cells later = playfield_cells(*capture(), colour::GREEN);
    release("Left");
    EXPECT_EQ(leftmost_column(later), leftmost_column(came_in))
        << "the next piece slid with the focus elsewhere: " << describe(later) << ", from " << describe(came_in);
}

}  // namespace
}  // namespace e2e
