// A row filled by a piece that gravity locks: the row goes, and the game writes its report line
// on standard output. When standard output is a pipe that nobody reads any more, the game still
// opens its window and plays, and ends with status 101 when that line is due.
#include <gtest/gtest.h>

#include "game_window.hpp"
#include "row_filler.hpp"

namespace e2e {
namespace {

class ReportLine : public GameWindow, public ::testing::WithParamInterface<ChildStdout> {
protected:
    // Both colours must match in one and the same capture; a frame where only one of them is right
    // keeps the wait going.
    bool playfield_shows(const Cells& green, const Cells& red) const {
        return wait_for_screen([&](const Picture& picture) {
                   return playfield_cells(picture, colour::GREEN) == green &&
                          playfield_cells(picture, colour::RED) == red;
               }).has_value();
    }

    // For failure messages. It captures anew, so it may show a later moment than the one the
    // failed check saw.
    std::string showing() const {
        const auto picture = capture();
        if (!picture) return "nothing (no window)";
        return "GREEN " + describe(playfield_cells(*picture, colour::GREEN)) + "\nRED " +
               describe(playfield_cells(*picture, colour::RED));
    }

    // Plays the paused game until the falling piece rests where it completes a row, brought
    // there by Down, so that the next gravity step locks it. Returns the rows it completes.
    int bring_a_piece_to_complete_a_row() {
        // The bound ends the loop even if the placements never fill a row. The game stays paused
        // throughout, so between keys the piece does not fall and the settled cells read below
        // stay valid for the whole round.
        for (int piece_number = 0; piece_number < 60; ++piece_number) {
            const auto picture = capture();
            if (!picture) break;
            const Cells filled = playfield_cells(*picture, colour::RED);
            std::optional<Piece> piece = unturned_piece(*picture);
            EXPECT_TRUE(piece) << showing();
            // ASSERT macros work only in functions returning void, so failures here are recorded
            // with EXPECT and answered with 0, which the caller's ASSERT_GT turns into the end of
            // the test.
            if (!piece) return 0;
            const std::optional<Placement> place = best_placement(filled, *piece);
            EXPECT_TRUE(place) << "the piece cannot move: " << showing();
            if (!place) return 0;

            // Turns come before shifts. Each key is checked on the screen before the next is sent,
            // with the expected cells worked out here: a turn keeps the matrix's corner in place
            // and changes only the matrix.
            for (int turn = 0; turn < place->turns; ++turn) {
                tap("Up");
                piece->matrix = turned_clockwise(piece->matrix);
                EXPECT_TRUE(playfield_shows(piece->cells(), filled)) << "after Up: " << showing();
            }
            // Runs towards the target from either side: a shift of -3 taps Left three times and
            // lowers x by 3.
            for (int shift = 0; shift != place->shift; shift += place->shift < 0 ? -1 : 1) {
                tap(place->shift < 0 ? "Left" : "Right");
                piece->x += place->shift < 0 ? -1 : 1;
                EXPECT_TRUE(playfield_shows(piece->cells(), filled)) << "after a move: " << showing();
            }
            // A failed EXPECT does not stop the loops above. Going on with a piece that is not
            // where the model has it would only add misleading failures.
            if (::testing::Test::HasFailure()) return 0;

            // The settled cells as they should be once the piece has locked, before any full row
            // is removed.
            Cells after = filled;
            for (const CellAt& cell : place->landed.cells()) after.insert(cell);
            if (place->completes_row) {
                // Down brings the piece to rest but leaves it GREEN, with the RED cells unchanged,
                // so the lock is left to gravity. Space would lock it at once. The key is released
                // before the result is checked, so that it is not left held when the wait fails.
                press("Down");
                const bool resting = playfield_shows(place->landed.cells(), filled);
                release("Down");
                EXPECT_TRUE(resting) << "Down held: " << showing();
                int rows = 0;
                for (int row = 0; row < ROWS; ++row) {
                    int count = 0;
                    // The cells are a set, so count gives 0 or 1 and a row is full at exactly
                    // COLUMNS.
                    for (int column = 0; column < COLUMNS; ++column) count += static_cast<int>(after.count({row, column}));
                    rows += count == COLUMNS ? 1 : 0;
                }
                return resting ? rows : 0;
            }
            tap("space");
            // Waits for the next piece as well as for the locked cells, since the next round
            // starts by reading that piece from a fresh capture.
            const bool dropped_in = wait_for_screen([&after](const Picture& shown) {
                                        return playfield_cells(shown, colour::RED) == after &&
                                               unturned_piece(shown).has_value();
                                    }).has_value();
            EXPECT_TRUE(dropped_in) << "after Space, expected RED " << describe(after) << "\n" << showing();
            if (!dropped_in) return 0;
        }
        // Reached when the pieces run out or when the window can no longer be captured.
        ADD_FAILURE() << "no row filled up";
        return 0;
    }
};

TEST_P(ReportLine, WrittenWhenGravityLocksAPieceThatFillsARow) {
    ASSERT_NO_FATAL_FAILURE(launch(GetParam()));
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true));
    const int rows = bring_a_piece_to_complete_a_row();
    ASSERT_GT(rows, 0);
    // Taken while still paused: once gravity resumes, the full rows go and the count of cells
    // before the lock can no longer be read.
    const Cells settled = playfield_cells(*capture(), colour::RED);
    tap("p");  // gravity resumes, and its next step locks the piece

    if (GetParam() == ChildStdout::PipeNobodyReads) {
        const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
        ASSERT_TRUE(status) << "still running after the report line was due";
        EXPECT_EQ(*status, 101);
        // The status alone could come from another failure; the message ties it to the write on
        // standard output.
        EXPECT_NE(process().standard_error().find("failed printing to stdout"), std::string::npos)
            << process().standard_error();
        return;
    }

    const std::string expected = "Lines cleared: " + std::to_string(rows) + "\n";
    // Waits for the start of the line only, so that a wrong number fails below with the output
    // shown instead of as a timeout.
    const bool reported = test_support::wait_for(
        [&] { return process().standard_output().find("Lines cleared: ") != std::string::npos; });
    ASSERT_TRUE(reported) << "standard output:\n" << process().standard_output();
    const std::string out = process().standard_output();
    const std::size_t at = out.find("Lines cleared: ");
    // The report must begin a line of its own, not follow other text on the same line.
    EXPECT_TRUE(at == 0 || out[at - 1] == '\n') << out;
    EXPECT_EQ(out.substr(at, expected.size()), expected) << out;
    EXPECT_EQ(out.find("Lines cleared: ", at + 1), std::string::npos) << "more than one report line:\n" << out;

    // The rows are gone from the screen and the game goes on.
    const std::size_t left_over = settled.size() + 4 - static_cast<std::size_t>(rows * COLUMNS);
    // The locked piece adds 4 cells and each full row takes COLUMNS away: two rows leave the
    // settled count plus 4 less twice COLUMNS. A GREEN cell is asked for too, as the sign that a
    // next piece has appeared.
    const auto after = wait_for_screen([left_over](const Picture& picture) {
        return playfield_cells(picture, colour::RED).size() == left_over &&
               !playfield_cells(picture, colour::GREEN).empty();
    });
    EXPECT_TRUE(after) << showing();
    EXPECT_TRUE(process().running());
}

INSTANTIATE_TEST_SUITE_P(StandardOutputs, ReportLine,
                         ::testing::Values(ChildStdout::File, ChildStdout::PipeNobodyReads),
                         [](const ::testing::TestParamInfo<ChildStdout>& output) {
                             return output.param == ChildStdout::File ? std::string{"ToAFile"}
                                                                    : std::string{"ToAPipeNobodyReads"};
                         });

}  // namespace
}  // namespace e2e
