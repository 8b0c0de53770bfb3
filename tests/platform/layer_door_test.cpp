// The door's order of steps, run over a made-up platform whose clock moves only when the test
// moves it: when the first pass begins and which input it acts on, which passes count as shown
// for the spacing of shown frames, and which tell a screen reader their words. Every time here is
// exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame_clock.hpp"
#include "made_up_platform.hpp"
#include "raylib.h"

namespace {

using made_up_platform::record;

constexpr std::int64_t MS = 1'000'000;      // one millisecond in nanoseconds
constexpr std::int64_t FRAME = 33'333'334;  // 1/30 s, rounded up to whole nanoseconds

void open() {
    InitWindow(made_up_platform::WIDTH, made_up_platform::HEIGHT, "Plonko door test");
    SetTargetFPS(30);
}

void a_picture() { ClearBackground(BLACK); }
void another_picture() { ClearBackground(RED); }

// One pass of the frame loop whose drawing takes the given time of the made-up clock.
void pass(std::int64_t drawing, void (*draw)()) {
    BeginDrawing();
    draw();
    record().now += drawing;
    EndDrawing();
}

// The frame time goes through a 32-bit float: to the nearest microsecond.
std::int64_t frame_time_microseconds() { return std::llround(static_cast<double>(GetFrameTime()) * 1e6); }

class LayerDoor : public testing::Test {
protected:
    void SetUp() override { made_up_platform::reset(); }
    void TearDown() override { CloseWindow(); }
};

// The first pass acts on the input read once the window shows, and lasts a whole frame from then:
// the clock and the input wait for the first black frame, however long it takes to show.
TEST_F(LayerDoor, TheFirstPassBeginsOnceTheFirstFrameIsShown) {
    record().show_takes = 5 * MS;
    record().arriving_during_show = {{.key_code = KEY_P, .down = true}};
    open();
    ASSERT_TRUE(IsWindowReady());
    ASSERT_EQ(record().shown_at.size(), 1u) << "the first black frame";
    EXPECT_TRUE(IsKeyPressed(KEY_P)) << "a key that came in while the first frame was shown is the first pass's";
    const std::int64_t first_shown = record().shown_at[0];
    pass(1 * MS, a_picture);
    EXPECT_EQ(record().now - first_shown, FRAME) << "the first pass, from the first frame's showing";
}

// A pass that stalls is held back only when it showed its frame late, so that the next shown frame
// does not follow it too soon; one that showed nothing has nothing to space and ends at once.
TEST_F(LayerDoor, OnlyAPassThatShowsItsFrameHoldsTheNextBack) {
    record().show_takes = 300'000;
    open();
    pass(1 * MS, a_picture);  // shown 1.3 ms into its pass
    pass(1 * MS, a_picture);  // the same picture: nothing shown
    const std::size_t shown_before = record().shown_at.size();
    pass(100 * MS, a_picture);
    EXPECT_EQ(record().shown_at.size(), shown_before) << "an unchanged frame is not shown";
    EXPECT_EQ(frame_time_microseconds(), 100'000) << "a long pass that shows nothing ends as soon as it is drawn";

    pass(100 * MS, another_picture);
    pass(1 * MS, a_picture);  // shown as far into its pass as the frame before the long one
    const std::size_t shown = record().shown_at.size();
    ASSERT_GE(shown, 2u);
    EXPECT_EQ(record().shown_at[shown - 1] - record().shown_at[shown - 2],
              FRAME - frame_clock::SHOWN_SLACK_NANOSECONDS)
        << "the frame after a long pass that showed its frame, from that showing";
}

// A screen reader is told a frame's words, one a line in the order drawn, only when they differ
// from the words last told: not in a frame whose picture is the same, nor in one whose picture
// changed around the same words.
TEST_F(LayerDoor, AScreenReaderIsToldTheWordsOnlyWhenTheyChange) {
    struct Step {
        const char* what;
        int piece_x;
        std::vector<const char*> texts;
        std::vector<std::string> told_since;  // by the step's frame
    };
    const std::vector<Step> steps{
        {"the first frame", 0, {"Next piece:", "Score: 0"}, {"Next piece:\nScore: 0"}},
        {"the same frame again", 0, {"Next piece:", "Score: 0"}, {}},
        {"the piece moved, the same words", 1, {"Next piece:", "Score: 0"}, {}},
        {"the score changed", 1, {"Next piece:", "Score: 100"}, {"Next piece:\nScore: 100"}},
        {"a word more", 2, {"Next piece:", "Score: 100", "Paused"}, {"Next piece:\nScore: 100\nPaused"}},
        {"the same words in another order", 2, {"Score: 100", "Next piece:", "Paused"}, {"Score: 100\nNext piece:\nPaused"}},
        {"no words", 2, {}, {""}},
        {"no words still", 3, {}, {}},
    };
    open();
    for (const Step& step : steps) {
        const std::size_t before = record().told.size();
        BeginDrawing();
        ClearBackground(BLACK);
        DrawRectangle(step.piece_x, 0, 2, 2, GREEN);
        for (int line = 0; line < static_cast<int>(step.texts.size()); ++line) {
            DrawText(step.texts[static_cast<std::size_t>(line)], 0, 10 * line, 10, WHITE);
        }
        EndDrawing();
        const std::vector<std::string> told(record().told.begin() + static_cast<std::ptrdiff_t>(before), record().told.end());
        EXPECT_EQ(told, step.told_since) << step.what;
    }
}

}  // namespace
