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
    press("Left");
    piece = moved(piece, -leftmost(piece.cells()), 0);
    const bool at_left_wall = piece_shows(piece.cells());
    std::this_thread::sleep_for(A_FEW_FRAMES);
    release("Left");
    ASSERT_TRUE(at_left_wall) << "Left held: " << now_showing();
    EXPECT_TRUE(piece_shows(piece.cells())) << "past the left wall: " << now_showing();

    press("Right");
    piece = moved(piece, COLUMNS - 1 - rightmost(piece.cells()), 0);
    const bool at_right_wall = piece_shows(piece.cells());
    std::this_thread::sleep_for(A_FEW_FRAMES);
    release("Right");
    ASSERT_TRUE(at_right_wall) << "Right held: " << now_showing();
    EXPECT_TRUE(piece_shows(piece.cells())) << "past the right wall: " << now_showing();

    // Up turns it clockwise once however long it is held (an O looks the same turned).
    press("Up");
    piece.matrix = turned_clockwise(piece.matrix);
    const bool turned = piece_shows(piece.cells());
    std::this_thread::sleep_for(A_FEW_FRAMES);
    release("Up");
    ASSERT_TRUE(turned) << "after Up: " << now_showing();
    EXPECT_TRUE(piece_shows(piece.cells())) << "Up held turned it more than once: " << now_showing();

    tap("Down");
    piece = moved(piece, 0, 1);
    ASSERT_TRUE(piece_shows(piece.cells())) << "after one Down: " << now_showing();
    press("Down");
    piece = moved(piece, 0, ROWS - 1 - lowest(piece.cells()));
    const bool on_floor = piece_shows(piece.cells());
    std::this_thread::sleep_for(A_FEW_FRAMES);
    release("Down");
    ASSERT_TRUE(on_floor) << "Down held: " << now_showing();
    EXPECT_TRUE(piece_shows(piece.cells())) << "through the floor: " << now_showing();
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
