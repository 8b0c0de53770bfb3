// The drawing primitives on a plain pixel buffer: exact pixels, clipping, line ends, overdraw.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "pixel_buffer.hpp"
#include "pixel_font.hpp"

std::ostream& operator<<(std::ostream& out, Color color) {
    return out << "{" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", " << int{color.a} << "}";
}

namespace {

// The window's size in the game.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 410;

// The pixels of the colour, as the smallest rectangle holding them: {left, top, right, bottom},
// right and bottom exclusive; all zero when there are none.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
}
Box bounds_of(const PixelBuffer& buffer, Color color) {
    Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    bool any = false;
    for (int y = 0; y < buffer.canvas.height; ++y) {
        for (int x = 0; x < buffer.canvas.width; ++x) {
            if (!(buffer.at(x, y) == color)) continue;
            any = true;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    }
    return any ? box : Box{};
}

TEST(Canvas, ClearFillsEveryPixelAndLaterDrawingCoversEarlier) {
    PixelBuffer buffer(WIDTH, HEIGHT);
    canvas::clear(buffer.canvas, DARKGRAY);
    EXPECT_EQ(buffer.count(DARKGRAY), WIDTH * HEIGHT);

    canvas::fill_rectangle(buffer.canvas, 10, 10, 20, 20, RED);
    canvas::fill_rectangle(buffer.canvas, 20, 20, 20, 20, GREEN);
    EXPECT_EQ(buffer.at(19, 19), RED);
    EXPECT_EQ(buffer.at(20, 20), GREEN);
    EXPECT_EQ(buffer.at(29, 29), GREEN);
    EXPECT_EQ(buffer.count(RED), 400 - 100);
}

TEST(Canvas, RectangleCoversXToXPlusWidthMinusOneClippedAtTheEdges) {
    struct Case {
        int x, y, width, height;
        Box expected;
    };
    const Case cases[] = {
        {80, 0, 20, 20, {80, 0, 100, 20}},                   // a cell of the board
        {80, -20, 20, 20, {}},                               // a cell in row -1: wholly above
        {80, -5, 20, 20, {80, 0, 100, 15}},                  // partly above the window
        {-5, 100, 20, 20, {0, 100, 15, 120}},                // partly left of it
        {350, 400, 20, 20, {350, 400, WIDTH, HEIGHT}},       // past the right and bottom edges
        {-10, -10, WIDTH + 20, HEIGHT + 20, {0, 0, WIDTH, HEIGHT}},
        {10, 10, 0, 20, {}},                                 // no width
        {10, 10, 20, -3, {}},                                // negative height
        {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX, {}},    // far off, sums past int range
        {INT_MIN, 0, INT_MAX, 1, {}},                        // ends at -1
        {INT_MIN, 0, INT_MAX, 10, {}},
        {-INT_MAX, 3, INT_MAX, 1, {}},
        {-2147483000, 3, 2147483647, 1, {0, 3, WIDTH, 4}},   // ends at 646, past the edge
        {-2147483000, 3, 2147483300, 1, {0, 3, 300, 4}},
    };
    for (const Case& c : cases) {
        PixelBuffer buffer(WIDTH, HEIGHT);
        canvas::fill_rectangle(buffer.canvas, c.x, c.y, c.width, c.height, WHITE);
        EXPECT_EQ(bounds_of(buffer, WHITE), c.expected) << c.x << ", " << c.y << ", " << c.width << " x " << c.height;
        if (!(c.expected == Box{})) {
            const Box& e = c.expected;
            EXPECT_EQ(buffer.count(WHITE), (e.right - e.left) * (e.bottom - e.top)) << "solid, no holes";
        }
    }
}

TEST(Canvas, LineRunsFromItsStartUpToButNotIncludingItsEnd) {
    struct Case {
        int x1, y1, x2, y2;
        Box expected;
        int pixels;
    };
    const Case cases[] = {
        {0, 20, 200, 20, {0, 20, 200, 21}, 200},     // a grid row: nothing at x = 200
        {20, 0, 20, 400, {20, 0, 21, 400}, 400},     // a grid column: nothing at y = 400
        {200, 20, 0, 20, {1, 20, 201, 21}, 200},     // drawn backwards: from 200 down to 1
        {20, 400, 20, 0, {20, 1, 21, 401}, 400},
        {0, 0, 10, 10, {0, 0, 10, 10}, 10},          // a diagonal: (0,0) to (9,9)
        {5, 5, 5, 5, {}, 0},                         // no length, nothing
        {-100, 30, 500, 30, {0, 30, WIDTH, 31}, WIDTH},  // clipped at both sides
        {50, -10, 50, 5, {50, 0, 51, 5}, 5},         // clipped above
        {0, HEIGHT, 100, HEIGHT, {}, 0},             // the row below the window
        {INT_MIN, 7, INT_MAX, 7, {0, 7, WIDTH, 8}, WIDTH},
        {7, INT_MIN, 7, INT_MAX, {7, 0, 8, HEIGHT}, HEIGHT},
    };
    for (const Case& c : cases) {
        PixelBuffer buffer(WIDTH, HEIGHT);
        canvas::draw_line(buffer.canvas, c.x1, c.y1, c.x2, c.y2, DARKGRAY);
        const std::string line = "(" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ") to (" +
                                 std::to_string(c.x2) + ", " + std::to_string(c.y2) + ")";
        EXPECT_EQ(bounds_of(buffer, DARKGRAY), c.expected) << line;
        EXPECT_EQ(buffer.count(DARKGRAY), c.pixels) << line;
    }
}

TEST(Canvas, SlopedLinesAreOnePixelPerStepAlongTheLongerAxis) {
    PixelBuffer buffer(WIDTH, HEIGHT);
    canvas::draw_line(buffer.canvas, 10, 10, 30, 20, WHITE);  // shallow: one pixel per column
    for (int x = 10; x < 30; ++x) {
        int in_column = 0;
        for (int y = 0; y < HEIGHT; ++y) in_column += buffer.at(x, y) == WHITE ? 1 : 0;
        EXPECT_EQ(in_column, 1) << "column " << x;
    }
    EXPECT_EQ(buffer.at(10, 10), WHITE);
    EXPECT_EQ(buffer.count(WHITE), 20);
    EXPECT_EQ(buffer.at(30, 20), BLACK);
}

TEST(Canvas, PanelTextsAreTwentyPixelLinesFromTheirTopLeftCornerAndFitThePanel) {
    // The panel starts at x = 240 and the window ends at 360; drawn wider, so nothing is hidden.
    for (const char* text : {"Next piece:", "Score: 00000", "Score: 99999", "Score: -1200", "Paused", "Game Over"}) {
        PixelBuffer buffer(WIDTH + 200, HEIGHT);
        canvas::draw_text(buffer.canvas, text, 240, 100, 20, WHITE);
        const Box box = bounds_of(buffer, WHITE);
        EXPECT_GE(box.left, 240) << text;
        EXPECT_GE(box.top, 100) << text;
        EXPECT_LE(box.bottom, 120) << text;
        EXPECT_LE(box.right, WIDTH) << text << " must fit the 120-pixel panel";
        EXPECT_EQ(box.right - 240, pixel_font::text_width(text, 20)) << text << ": drawn as wide as measured";
        EXPECT_GT(buffer.count(WHITE), 0) << text;
    }
}

TEST(Canvas, TextIsClippedAtTheWindowEdgesAndDrawnInItsColour) {
    PixelBuffer buffer(WIDTH, HEIGHT);
    canvas::draw_text(buffer.canvas, "Game Over", 300, 400, 20, RED);
    canvas::draw_text(buffer.canvas, "Game Over", -30, -10, 20, GREEN);
    const Box red = bounds_of(buffer, RED);
    EXPECT_EQ(red.right, WIDTH);
    EXPECT_EQ(red.bottom, HEIGHT);
    EXPECT_EQ(bounds_of(buffer, GREEN).left, 0);
    EXPECT_EQ(buffer.count(RED) + buffer.count(GREEN) + buffer.count(BLACK), WIDTH * HEIGHT);
}

TEST(Canvas, TranslucentColoursBlendOverWhatIsThere) {
    PixelBuffer buffer(4, 1);
    canvas::clear(buffer.canvas, Color{0, 0, 0, 0});  // clearing ignores alpha: opaque black
    EXPECT_EQ(buffer.at(0, 0), BLACK);
    canvas::fill_rectangle(buffer.canvas, 0, 0, 2, 1, Color{255, 255, 255, 128});
    canvas::fill_rectangle(buffer.canvas, 1, 0, 1, 1, Color{255, 0, 0, 0});  // invisible
    EXPECT_EQ(buffer.at(0, 0), (Color{128, 128, 128, 255}));
    EXPECT_EQ(buffer.at(1, 0), (Color{128, 128, 128, 255}));
    EXPECT_EQ(buffer.at(2, 0), BLACK);
}

TEST(Canvas, PixelsUseTheLayoutOfTheWindowsFormat) {
    PixelBuffer buffer(1, 1);
    buffer.canvas.layout = canvas::PixelLayout{0, 8, 16, 0xFF000000u};  // red in the low byte, with alpha
    canvas::clear(buffer.canvas, RED);
    EXPECT_EQ(buffer.pixels[0], 0xFF000000u | (55u << 16) | (41u << 8) | 230u);
    EXPECT_EQ(buffer.at(0, 0), RED);
}

}  // namespace
