// The game on an X screen of 30 bits a pixel, 10 bits a colour, whose pixels the window
// library has no format for: the frame goes through the library's texture instead, the first
// frame shows as on any screen, read back at the screen's own depth, and Escape ends the game
// with status 0.
#include <gtest/gtest.h>

#include "game_window.hpp"

namespace e2e {
namespace {

class OnADeepColourScreen : public GameWindow {
protected:
    OnADeepColourScreen() : GameWindow("1024x768x30", leak_check_off_on_a_texture()) {}
};

TEST_F(OnADeepColourScreen, TheFirstFrameShowsAndEscapeEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto frame = wait_for_screen([](const Picture& picture) {
        return unturned_piece(picture).has_value() && recognise_preview(preview_cells(picture)).has_value();
    });
    ASSERT_TRUE(frame) << "no piece and preview showed; standard error:\n" << process().standard_error();
    const Piece piece = *unturned_piece(*frame);
    EXPECT_EQ(piece.x, SPAWN_COLUMN) << name_of(piece.kind);
    EXPECT_EQ(playfield_mismatch(*frame, squares_of(piece.cells(), colour::GREEN)), "");
    EXPECT_EQ(panel_mismatch(*frame, preview_cells(*frame), {NEXT_LABEL_Y, SCORE_LABEL_Y}), "");
    EXPECT_NE(process().standard_output().find("INFO: drawing path: the window's own pixels have no format the "
                                               "library can draw into, so frames go through a texture: "),
              std::string::npos)
        << process().standard_output();

    tap("Escape");
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0) << "standard error:\n" << process().standard_error();
}

}  // namespace
}  // namespace e2e
