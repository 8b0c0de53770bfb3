// The keys as a player uses them: Left and Right move the piece a column at a time and stop at
// the walls, Up turns it once per press, Down moves it down, Space drops it into the well.
// The game is paused first: the keys still act, and gravity moves nothing in between, so every
// frame can be compared exactly with the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "game_window.hpp"
#include "row_filler.hpp"

namespace e2e {
namespace {

using Controls = GameWindow;

// Long enough for several frames at 30 a second, to see that a held key moves nothing more.
constexpr std::chrono::milliseconds A_FEW_FRAMES{300};

Piece moved(Piece piece, int columns, int rows) {
    piece.x += columns;
    piece.y += rows;
    return piece;
}

int leftmost(const Cells& cells) {
    int column = COLUMNS;
    for (const CellAt& cell : cells) column = std::min(column, cell.column);
    return column;
}

int rightmost(const Cells& cells) {
    int column = -1;
    for (const CellAt& cell : cells) column = std::max(column, cell.column);
    return column;
}

int lowest(const Cells& cells) {
    int row = -1;
    for (const CellAt& cell : cells) row = std::max(row, cell.row);
    return row;
}

class PausedControls : public Controls {
protected:
    // Waits until the falling piece shows exactly these cells.
    bool piece_shows(const Cells& expected) {
        shown_ = wait_for_screen(
            [&expected](const Picture& picture) { return playfield_cells(picture, colour::GREEN) == expected; });
        return shown_.has_value();
    }

    std::string now_showing() const {
        const auto picture = capture();
        return picture ? describe(playfield_cells(*picture, colour::GREEN)) : "nothing (no window)";
    }

    // Holds the key until the piece shows as expected, keeps holding for a few frames, releases
    // it, and checks that the piece went no further.
    void hold(const char* key, const Piece& expected, const char* gone_further) {
        press(key);
        const bool reached = piece_shows(expected.cells());
        std::this_thread::sleep_for(A_FEW_FRAMES);
        release(key);
        ASSERT_TRUE(reached) << key << " held: " << now_showing();
        EXPECT_TRUE(piece_shows(expected.cells())) << key << " held, " << gone_further << ": " << now_showing();
    }

    std::optional<Picture> shown_;
};

TEST_F(PausedControls, ArrowsMoveAndTurnThePieceAndStopAtTheWalls) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    Piece piece = *unturned_piece(*capture());
    SCOPED_TRACE(std::string{"piece "} + name_of(piece.kind));

    tap("Left");
    piece = moved(piece, -1, 0);
    ASSERT_TRUE(piece_shows(piece.cells())) << "after one Left: " << now_showing();
    tap("Right");
    piece = moved(piece, 1, 0);
    ASSERT_TRUE(piece_shows(piece.cells())) << "after one Right: " << now_showing();

    // Held, an arrow moves the piece every frame until the wall stops it.
    piece = moved(piece, -leftmost(piece.cells()), 0);
    ASSERT_NO_FATAL_FAILURE(hold("Left", piece, "past the left wall"));

    piece = moved(piece, COLUMNS - 1 - rightmost(piece.cells()), 0);
    ASSERT_NO_FATAL_FAILURE(hold("Right", piece, "past the right wall"));

    // Up turns it clockwise once however long it is held (an O looks the same turned).
    piece.matrix = turned_clockwise(piece.matrix);
    ASSERT_NO_FATAL_FAILURE(hold("Up", piece, "turned more than once"));

    tap("Down");
    piece = moved(piece, 0, 1);
    ASSERT_TRUE(piece_shows(piece.cells())) << "after one Down: " << now_showing();
    piece = moved(piece, 0, ROWS - 1 - lowest(piece.cells()));
    ASSERT_NO_FATAL_FAILURE(hold("Down", piece, "through the floor"));
}

TEST_F(PausedControls, SpaceDropsThePieceAndTheNextOneAppears) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));

    Cells filled;
    for (int drop = 0; drop < 3; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop + 1));
        const Picture before = *capture();
        const std::optional<Piece> piece = unturned_piece(before);
        ASSERT_TRUE(piece) << describe(playfield_cells(before, colour::GREEN));
        const std::optional<Kind> next = recognise_preview(preview_cells(before));
        ASSERT_TRUE(next) << describe(preview_cells(before));

        tap("space");
        for (const CellAt& cell : dropped(filled, *piece).cells()) filled.insert(cell);
        const auto after = wait_for_screen([&filled](const Picture& picture) {
            return playfield_cells(picture, colour::RED) == filled &&
                   !playfield_cells(picture, colour::GREEN).empty();
        });
        ASSERT_TRUE(after) << "expected RED at " << describe(filled) << "\nshowing RED at "
                           << describe(playfield_cells(*capture(), colour::RED));
        EXPECT_EQ(lowest(filled), ROWS - 1);

        // The preview's piece is the one that comes in at the top, unturned.
        const std::optional<Piece> spawned = unturned_piece(*after);
        ASSERT_TRUE(spawned) << describe(playfield_cells(*after, colour::GREEN));
        EXPECT_EQ(spawned->kind, *next);
        EXPECT_EQ(spawned->x, SPAWN_COLUMN);
        EXPECT_EQ(spawned->y, 0);

        std::map<CellAt, Rgb> squares = squares_of(filled, colour::RED);
        for (const CellAt& cell : spawned->cells()) squares[cell] = colour::GREEN;
        EXPECT_EQ(playfield_mismatch(*after, squares), "");
    }
}

}  // namespace
}  // namespace e2e
