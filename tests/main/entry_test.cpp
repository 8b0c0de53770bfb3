/*
 * Runs the whole game routine in-process against a recording double that stands in for the window
 * library, then compares the calls it logged with exact lists. A test first queues frames (held
 * keys, pressed keys, frame time, close flag), then calls run_plonko, which returns once the
 * window asks to close, and only then reads the log. The log and the piece script outlive a single
 * test, so the fixture renews both beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "entry.hpp"
#include "kind_supply_testing.hpp"
#include "recorded_calls.hpp"

namespace {

using recording_double::Frame;

class Entry : public ::testing::Test {
protected:
    void SetUp() override {
        recording_double::reset();
        // This one-entry script serves every piece of a game: the restart test needs more than ten
        // O pieces from it.
        kind_supply_testing::script({PieceKind::O});
    }
};

TEST_F(Entry, StartsLoopsAndShutsDown) {
    recording_double::play({Frame{}, Frame{}});
    EXPECT_EQ(run_plonko(), 0);
    // Only the named calls are kept, in call order, so drawing details can change without failing
    // this test, but reordering the key reads cannot.
    const auto calls = described_calls({"SetConfigFlags", "InitWindow", "IsWindowReady", "SetTargetFPS",
                                        "WindowShouldClose", "GetFrameTime", "IsKeyDown", "IsKeyPressed",
                                        "BeginDrawing", "EndDrawing", "CloseWindow"});
    const std::vector<std::string> pass = {"WindowShouldClose", "GetFrameTime", "IsKeyDown 263", "IsKeyDown 262",
                                           "IsKeyDown 264", "IsKeyPressed 32", "IsKeyPressed 265",
                                           "IsKeyPressed 80", "BeginDrawing", "EndDrawing"};
    std::vector<std::string> expected = {"SetConfigFlags 64", "InitWindow 'Plonko' 360 410", "IsWindowReady",
                                         "SetTargetFPS 30"};
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
    // Two queued frames give two full passes; the third query finds the script used up and reports
    // a close, so no further pass starts.
    expected.push_back("WindowShouldClose");
    expected.push_back("CloseWindow");
    EXPECT_EQ(calls, expected);
}

TEST_F(Entry, CloseBeforeTheFirstPassReadsAndDrawsNothing) {
    // Keys and a full second are supplied along with the close flag, so a pass that wrongly ran
    // would show up in the unfiltered log.
    recording_double::play({Frame{{KEY_SPACE}, {KEY_SPACE}, 1.0f, true}});
    EXPECT_EQ(run_plonko(), 0);
    EXPECT_EQ(described_calls(), (std::vector<std::string>{"SetConfigFlags 64", "InitWindow 'Plonko' 360 410",
                                                            "IsWindowReady", "SetTargetFPS 30", "WindowShouldClose",
                                                            "CloseWindow"}));
}

TEST_F(Entry, ARestartIsDrawnInTheSamePass) {
    // Ten O pieces dropped in column 4 fill it to the top; the next gravity step ends the game,
    // and a frame of 2.2 s makes that one GameOver enough to restart.
    std::vector<Frame> frames(10, Frame{{}, {KEY_SPACE}, 0.0f, false});
    frames.push_back(Frame{{}, {}, 2.2f, false});
    recording_double::play(frames);
    EXPECT_EQ(run_plonko(), 0);
    const auto& calls = recording_double::calls();
    const auto last_frame = std::find_if(calls.rbegin(), calls.rend(),
                                         [](const auto& call) { return call.name == "BeginDrawing"; });
    std::vector<std::string> rectangles;
    // The base of a reverse iterator points one past the element found, so the scan starts just
    // after the last BeginDrawing.
    for (auto call = last_frame.base(); call != calls.end(); ++call) {
        if (call->name == "DrawRectangle") rectangles.push_back(describe(*call));
    }
    // Column 4 times 20 pixels gives x = 80. Just the falling piece and the preview at x = 240
    // appear; without the restart, the stacked cells would be listed too.
    EXPECT_EQ(rectangles, (std::vector<std::string>{
                              "DrawRectangle 80 0 20 20 GREEN", "DrawRectangle 100 0 20 20 GREEN",
                              "DrawRectangle 80 20 20 20 GREEN", "DrawRectangle 100 20 20 20 GREEN",
                              "DrawRectangle 240 20 20 20 DARKGREEN", "DrawRectangle 260 20 20 20 DARKGREEN",
                              "DrawRectangle 240 40 20 20 DARKGREEN", "DrawRectangle 260 40 20 20 DARKGREEN"}));
}

}  // namespace
