// What a player sees first: the window, the empty well with its grid, the first piece at the
// top, the next one in the preview, the labels; and F12, which saves what the window shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_window.hpp"
#include "image_files.hpp"

namespace e2e {
namespace {

using FreshFrame = GameWindow;

TEST_F(FreshFrame, ShowsGridPieceNextPieceAndLabels) {
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(client().size(window()), std::make_pair(WINDOW_WIDTH, WINDOW_HEIGHT));

    const auto frame = wait_for_screen([](const Picture& picture) {
        return unturned_piece(picture).has_value() && recognise_preview(preview_cells(picture)).has_value();
    });
    ASSERT_TRUE(frame) << "no piece and preview showed";
    const Piece piece = *unturned_piece(*frame);
    // Gravity may have moved it down a row or two before the capture, never sideways.
    EXPECT_EQ(piece.x, SPAWN_COLUMN) << name_of(piece.kind);
    EXPECT_LE(piece.y * 0.5, seconds_since_start()) << "the piece fell faster than gravity moves it";

    for (const CellAt& cell : piece.cells()) {
        EXPECT_TRUE(square_is(*frame, cell.column * CELL, cell.row * CELL, colour::GREEN))
            << "cell " << describe({cell}) << " is not a whole GREEN square";
    }
    EXPECT_EQ(playfield_mismatch(*frame, squares_of(piece.cells(), colour::GREEN)), "");
    EXPECT_EQ(panel_mismatch(*frame, preview_cells(*frame), {NEXT_LABEL_Y, SCORE_LABEL_Y}), "");
    EXPECT_FALSE(shows_text(*frame, STATE_LABEL_Y));
}

TEST_F(FreshFrame, F12SavesWhatTheWindowShowsAsPng) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto before = wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); });
    ASSERT_TRUE(before);
    tap("F12");

    std::optional<Picture> saved;
    std::filesystem::path saved_as;
    const bool written = test_support::wait_for([&] {
        for (const auto& entry : std::filesystem::directory_iterator(working_folder())) {
            if (entry.path().extension() != ".png") continue;
            saved_as = entry.path();
            saved = test_support::read_png(entry.path().string());  // nothing until it is complete
        }
        return saved.has_value();
    });
    ASSERT_TRUE(written) << "no readable PNG in the working folder";
    EXPECT_EQ(saved->width, WINDOW_WIDTH) << saved_as;
    EXPECT_EQ(saved->height, WINDOW_HEIGHT) << saved_as;
    if (saved->width != WINDOW_WIDTH || saved->height != WINDOW_HEIGHT) return;

    // The same frame as the window's, up to a gravity step: the same piece in the same
    // columns, the same preview, the same labels.
    const auto piece = unturned_piece(*saved);
    ASSERT_TRUE(piece) << "the saved picture shows no piece";
    EXPECT_EQ(piece->kind, unturned_piece(*before)->kind);
    EXPECT_EQ(piece->x, unturned_piece(*before)->x);
    EXPECT_EQ(playfield_mismatch(*saved, squares_of(piece->cells(), colour::GREEN)), "");
    EXPECT_EQ(preview_cells(*saved), preview_cells(*before));
    EXPECT_EQ(label_pixels(*saved, NEXT_LABEL_Y), label_pixels(*before, NEXT_LABEL_Y));
    EXPECT_EQ(label_pixels(*saved, SCORE_LABEL_Y), label_pixels(*before, SCORE_LABEL_Y));
}

}  // namespace
}  // namespace e2e
