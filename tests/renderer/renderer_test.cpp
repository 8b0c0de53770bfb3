/*
 * Draws a game and compares the drawing calls it made, recorded as lines of text, with the
 * expected ones in their order. The tests set fields of the fixture's game directly, then call
 * frame() for the calls of one drawing. The recording is shared state outside the fixture, so it
 * is reset before each test and its calls are cleared before each frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../game/game_fixtures.hpp"
#include "recorded_calls.hpp"
#include "renderer.hpp"

namespace {

class Renderer : public ::testing::Test {
protected:
    void SetUp() override { recording_double::reset(); }

    // A fresh game: the O falling at its spawn position, the I in the preview.
    Game game = game_with(PieceKind::O, PieceKind::I);

    // With no names given, the calls of the whole frame come back; otherwise only those named.
    // Clearing first keeps a second frame in the same test from adding to the first.
    std::vector<std::string> frame(const std::vector<std::string>& names = {}) {
        recording_double::clear_calls();
        draw_game(game);
        return described_calls(names);
    }
};

// One line at the upper or left edge of each 20-pixel cell: y runs from 0 to 380 and x from 0 to
// 180, so none is expected at 400 or 200.
std::vector<std::string> grid_lines() {
    std::vector<std::string> lines;
    for (int r = 0; r < 20; ++r) lines.push_back("DrawLine 0 " + std::to_string(r * 20) + " 200 " + std::to_string(r * 20) + " DARKGRAY");
    for (int c = 0; c < 10; ++c) lines.push_back("DrawLine " + std::to_string(c * 20) + " 0 " + std::to_string(c * 20) + " 400 DARKGRAY");
    return lines;
}

TEST_F(Renderer, FreshGameFrameInOrder) {
    std::vector<std::string> expected = {"BeginDrawing", "ClearBackground BLACK"};
    for (const auto& line : grid_lines()) expected.push_back(line);
    // The O spawns in columns 4 and 5 of rows 0 and 1, hence x 80 and 100.
    for (const char* cell : {"80 0", "100 0", "80 20", "100 20"}) expected.push_back(std::string("DrawRectangle ") + cell + " 20 20 GREEN");
    for (const char* cell : {"240 40", "260 40", "280 40", "300 40"}) expected.push_back(std::string("DrawRectangle ") + cell + " 20 20 DARKGREEN");
    expected.push_back("DrawText 'Next piece:' 240 0 20 WHITE");
    expected.push_back("DrawText 'Score: 0' 240 100 20 WHITE");
    expected.push_back("EndDrawing");
    EXPECT_EQ(frame(), expected);
}

TEST_F(Renderer, BoardCellsAreRedWhateverTheirValue) {
    game.board[19][0] = 1;
    game.board[19][9] = 7;
    game.current.y = 10;
    const auto rectangles = frame({"DrawRectangle"});
    // Two board cells, four of the falling O and four of the preview, in that order: index 2 is
    // the O's first cell, at row 10 * 20 = 200.
    ASSERT_EQ(rectangles.size(), 10u);
    EXPECT_EQ(rectangles[0], "DrawRectangle 0 380 20 20 RED");
    EXPECT_EQ(rectangles[1], "DrawRectangle 180 380 20 20 RED");
    EXPECT_EQ(rectangles[2], "DrawRectangle 80 200 20 20 GREEN");
}

TEST_F(Renderer, StateTexts) {
    struct Case {
        bool paused;
        bool game_over;
        std::vector<std::string> texts;
        std::size_t rectangles;
    };
    const std::string next = "DrawText 'Next piece:' 240 0 20 WHITE";
    const std::string score = "DrawText 'Score: 0' 240 100 20 WHITE";
    const std::string paused = "DrawText 'Paused' 240 200 20 WHITE";
    const std::string over = "DrawText 'Game Over' 240 200 20 WHITE";
    game.board[19][3] = 5;
    // One settled cell, four falling and four previewed make 9 rectangles, paused or not; game
    // over leaves none. With both flags set, both texts are drawn at the same place.
    for (const Case& c : {Case{true, false, {next, score, paused}, 9},
                          Case{false, true, {next, score, over}, 0},
                          Case{true, true, {next, score, paused, over}, 0}}) {
        game.paused = c.paused;
        game.game_over = c.game_over;
        EXPECT_EQ(frame({"DrawText"}), c.texts);
        EXPECT_EQ(frame({"DrawRectangle"}).size(), c.rectangles);
        EXPECT_EQ(frame({"DrawLine"}), grid_lines());  // the grid stays after game over
    }
}

TEST_F(Renderer, ScoreInDecimal) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {1200, "Score: 1200"},
        {-300, "Score: -300"},
        {std::numeric_limits<std::int32_t>::max(), "Score: 2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "Score: -2147483648"},
    };
    for (const auto& [score, text] : cases) {
        game.score = score;
        // Index 1 is the score, as the preview's label is drawn before it.
        EXPECT_EQ(frame({"DrawText"}).at(1), "DrawText '" + text + "' 240 100 20 WHITE");
    }
}

TEST_F(Renderer, PieceAboveTheTopIsLeftToClipping) {
    game.current.y = -1;  // the O's top row lies above the window
    // The board is empty, so the O's cells come first: 0 and 1 are its top row at -20, 2 starts
    // its lower row.
    const auto rectangles = frame({"DrawRectangle"});
    EXPECT_EQ(rectangles[0], "DrawRectangle 80 -20 20 20 GREEN");
    EXPECT_EQ(rectangles[2], "DrawRectangle 80 0 20 20 GREEN");
}

}  // namespace
