// The list that keeps a frame's drawing calls until EndDrawing. It decides when a frame is the
// picture last shown, and then nothing is drawn or sent: a fault here hides a change from the
// screen (a score that never updates), so every kind of difference between two frames must count.
// And what the list draws in the end must be what the calls drew at once.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "drawing_list.hpp"
#include "pixel_buffer.hpp"

namespace {

using drawing_list::Call;
using drawing_list::Kind;
using drawing_list::List;

constexpr int WIDTH = 360;
constexpr int HEIGHT = 410;

// Each call goes to the list and, beside it, straight onto a buffer of its own.
struct Drawn {
    List list;
    PixelBuffer at_once{WIDTH, HEIGHT};
    PixelBuffer for_the_list{WIDTH, HEIGHT};

    void clear(Color color) { take({.kind = Kind::clear, .color = color}); }
    void line(int x0, int y0, int x1, int y1, Color color) {
        take({.kind = Kind::line, .color = color, .x = x0, .y = y0, .end_x = x1, .end_y = y1});
    }
    void rectangle(int x, int y, int width, int height, Color color) {
        take({.kind = Kind::rectangle, .color = color, .x = x, .y = y, .width = width, .height = height});
    }
    void text(const std::string& text, int x, int y, Color color) {
        take({.kind = Kind::text, .color = color, .x = x, .y = y, .font_size = 20}, text);
    }
    void take(const Call& call, const std::string& text = {}) {
        drawing_list::add(list, call, text);
        List just_this_call;
        drawing_list::add(just_this_call, call, text);
        drawing_list::draw(just_this_call, at_once.canvas);
    }
};

// A frame like the game's, with each of its parts open to change.
struct Frame {
    Color background = BLACK;
    int line_end_x = 200;
    int cell_x = 80;
    Color cell_colour = GREEN;
    std::string score = "Score: 100";
    int score_y = 100;

    void operator()(Drawn& d) const {
        d.clear(background);
        d.line(0, 20, line_end_x, 20, DARKGRAY);
        d.line(20, 0, 20, 400, DARKGRAY);
        d.rectangle(cell_x, 0, 20, 20, cell_colour);
        d.rectangle(90, 10, 20, 20, Color{230, 41, 55, 128});  // blended over the cell
        d.text(score, 240, score_y, WHITE);
    }
};

TEST(DrawingList, TheSameCallsSinceAClearAreTheSamePictureAndAnyDifferenceIsNot) {
    Drawn game_frame;
    Frame{}(game_frame);
    Drawn again;
    Frame{}(again);
    EXPECT_TRUE(drawing_list::same_picture(game_frame.list, again.list));
    Drawn after_junk;
    after_junk.rectangle(0, 0, 20, 20, RED);  // covered by the clear that follows
    Frame{}(after_junk);
    EXPECT_TRUE(drawing_list::same_picture(game_frame.list, after_junk.list)) << "what the clear covers does not count";

    const std::pair<const char*, std::function<void(Drawn&)>> different[] = {
        {"another background", Frame{.background = DARKGRAY}},
        {"a line that ends elsewhere", Frame{.line_end_x = 199}},
        {"a cell one pixel over", Frame{.cell_x = 81}},
        {"a cell of another colour", Frame{.cell_colour = DARKGREEN}},
        {"another score", Frame{.score = "Score: 200"}},
        {"a longer score", Frame{.score = "Score: 1000"}},
        {"the score lower", Frame{.score_y = 101}},
        {"one more cell", [](Drawn& d) {
             Frame{}(d);
             d.rectangle(100, 0, 20, 20, GREEN);
         }},
        {"the text split in two", [](Drawn& d) {
             Frame{.score = "Score:"}(d);
             d.text(" 100", 240, 100, WHITE);
         }},
        {"no clear at all", [](Drawn& d) {
             d.rectangle(80, 0, 20, 20, GREEN);
         }},
    };
    for (const auto& [what, draw] : different) {
        Drawn other;
        draw(other);
        EXPECT_FALSE(drawing_list::same_picture(game_frame.list, other.list)) << what;
    }
    Drawn no_clear;
    no_clear.rectangle(80, 0, 20, 20, GREEN);
    EXPECT_FALSE(drawing_list::same_picture(no_clear.list, no_clear.list)) << "its pixels depend on the frame before";
}

// More calls and text than the room a list starts with, handed one by one to take.
void crowd(const std::function<void(const Call&, const std::string&)>& take, const std::string& last_text) {
    take({.kind = Kind::clear, .color = DARKGRAY}, {});
    for (int call = 0; call < drawing_list::CALL_CAPACITY + 10; ++call) {
        take({.kind = Kind::rectangle, .color = GREEN, .x = call % 350, .y = call % 400, .width = 5, .height = 5}, {});
    }
    take({.kind = Kind::text, .color = WHITE, .x = 240, .y = 200, .font_size = 20},
         std::string(drawing_list::TEXT_CAPACITY, ' ') + last_text);
}

Drawn crowded(const std::string& last_text) {
    Drawn d;
    crowd([&d](const Call& call, const std::string& text) { d.take(call, text); }, last_text);
    return d;
}

TEST(DrawingList, WhatTheListDrawsIsWhatTheCallsDrewAtOnceAlsoWhenItOverflows) {
    Drawn game_frame;
    Frame{.background = DARKGRAY}(game_frame);
    drawing_list::draw(game_frame.list, game_frame.for_the_list.canvas);
    EXPECT_EQ(game_frame.for_the_list.pixels, game_frame.at_once.pixels);
    EXPECT_GT(game_frame.at_once.count(DARKGRAY), 0);

    Drawn crowded_frame = crowded("Paused");
    drawing_list::draw(crowded_frame.list, crowded_frame.for_the_list.canvas);
    EXPECT_EQ(crowded_frame.for_the_list.pixels, crowded_frame.at_once.pixels) << "more calls than the list holds";
    EXPECT_TRUE(drawing_list::same_picture(crowded_frame.list, crowded("Paused").list)) << "kept whole, so comparable";
    EXPECT_FALSE(drawing_list::same_picture(crowded_frame.list, crowded("Pause!").list)) << "a difference past the first room";
}

// The two lists of a frame trade places, each keeping the room it has grown to, so once both
// have held a frame the frames that follow take nothing from the heap.
TEST(DrawingList, FramesKeepTheRoomTheyGrewTo) {
    drawing_list::Frames frames;
    PixelBuffer screen{WIDTH, HEIGHT};
    const auto rooms = [&frames] {
        return std::set<const void*>{frames.current.calls.data(), frames.shown.calls.data(),
                                     frames.current.text.data(), frames.shown.text.data()};
    };
    const auto show = [&](const std::string& text) {
        crowd([&frames](const Call& call, const std::string& t) { drawing_list::add(frames.current, call, t); }, text);
        drawing_list::draw_frame(frames, screen.canvas, true);
    };
    show("one");
    show("two");
    const std::set<const void*> grown = rooms();
    for (const char* text : {"three", "three", "four", "five"}) {
        show(text);
        EXPECT_EQ(rooms(), grown) << text;
    }
}

}  // namespace
