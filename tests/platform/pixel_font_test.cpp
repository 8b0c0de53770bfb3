// The pixel font: its glyphs, how it is scaled and laid out, and that the side panel's texts fit.
#include "pixel_font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "renderer.hpp"

namespace {

// One filled rectangle as for_each_run reports it. Vectors of these are compared whole, so the
// tests also fix the order of the runs.
struct FillRun {
    int x;
    int y;
    int w;
    int h;
    bool operator==(const FillRun&) const = default;
};

std::vector<FillRun> runs_of(std::string_view text, int x, int y, int font_size) {
    std::vector<FillRun> runs;
    pixel_font::for_each_run(text, x, y, font_size,
                             [&](int rx, int ry, int w, int h) { runs.push_back({rx, ry, w, h}); });
    return runs;
}

std::vector<FillRun> shifted(std::vector<FillRun> runs, int dx, int dy) {
    for (FillRun& run : runs) {
        run.x += dx;
        run.y += dy;
    }
    return runs;
}

// The right edge of the rightmost lit pixel drawn from x = 0, as the screen would show it.
int drawn_width(std::string_view text, int font_size) {
    // Stays 0 for a text that lights no pixel.
    int right = 0;
    for (const FillRun& run : runs_of(text, 0, 0, font_size)) {
        right = std::max(right, run.x + run.w);
    }
    return right;
}

constexpr int SCALE_TWO_SIZE = 20;  // each font pixel a 2 by 2 square

// The panel's width and its texts' size are the renderer's.
TEST(PixelFont, PanelTextsFitThePanelAtTheLabelSize) {
    std::vector<std::string> texts{"Next piece:", "Paused", "Game Over", "Score: -1234"};
    for (char digit = '0'; digit <= '9'; ++digit) {
        // Five of the same digit, for each digit in turn, so the widest possible five-digit score
        // is among them whichever digit is widest.
        texts.push_back("Score: " + std::string(5, digit));
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const int width = pixel_font::text_width(text, FONT_SIZE);
        EXPECT_LE(width, PANEL_WIDTH);
        // Blank spacing counted after the last glyph would make the measure too large here.
        EXPECT_EQ(width, drawn_width(text, FONT_SIZE));  // the measure matches what is drawn
    }
}

TEST(PixelFont, TextWidthIsTheWidestLine) {
    EXPECT_EQ(pixel_font::text_width("Paused\nGame Over\nNext", SCALE_TWO_SIZE),
              pixel_font::text_width("Game Over", SCALE_TWO_SIZE));
    EXPECT_EQ(pixel_font::text_width("", SCALE_TWO_SIZE), 0);
    EXPECT_EQ(pixel_font::text_width("\n\n", SCALE_TWO_SIZE), 0);
    // Size 30 gives scale 3 and size 10 gives scale 1, so the widths differ by exactly that
    // factor.
    EXPECT_EQ(pixel_font::text_width("Wi", 30), 3 * pixel_font::text_width("Wi", 10));
}

TEST(PixelFont, ScaleIsWholeAndAtLeastOne) {
    const struct {
        int font_size;
        // A tenth of the size, rounded down but never below 1: 29 gives 2, while 9, 0 and -20 all
        // give 1.
        int scale;
    } cases[] = {{-20, 1}, {0, 1}, {9, 1}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 3}, {100, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixel_font::scale_for_size(c.font_size), c.scale) << "size " << c.font_size;
    }
}

TEST(PixelFont, EveryPrintableGlyphStaysInsideItsOwnColumns) {
    for (int code = ' '; code <= '~'; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        const pixel_font::Glyph& g = pixel_font::glyph(c);
        ASSERT_GE(g.advance, 1 + pixel_font::GLYPH_SPACING);
        // The lowest bits are the glyph's own columns, its advance less the spacing. With 4 own
        // columns, 1 << 4 less 1 is binary 1111, and the mask holds every bit above those.
        const unsigned int outside = ~((1U << (g.advance - pixel_font::GLYPH_SPACING)) - 1U);
        unsigned int lit = 0;
        for (const std::uint8_t row : g.rows) {
            EXPECT_EQ(row & outside, 0U);
            lit |= row;
        }
        // The space must be blank and every other printable glyph must light something.
        EXPECT_EQ(lit != 0, c != ' ');
    }
    EXPECT_EQ(pixel_font::glyph(' ').advance, 3);
}

TEST(PixelFont, GlyphRunsLandScaledFromTheTopLeftCorner) {
    // 'L' at scale 2: a stem in rows 1 to 6, then the foot of 4 columns in row 7.
    std::vector<FillRun> expected;
    // Each row of the stem is a run of its own, at y 52, 54 and on to 62. The foot's 4 adjacent
    // columns come as a single run 4 * 2 = 8 wide, at y 50 + 2 * 7 = 64.
    for (int row = 1; row <= 6; ++row) {
        expected.push_back({10, 50 + 2 * row, 2, 2});
    }
    expected.push_back({10, 64, 8, 2});
    EXPECT_EQ(runs_of("L", 10, 50, SCALE_TWO_SIZE), expected);
}

TEST(PixelFont, GlyphsFollowByTheirAdvanceAndNewlinesStartBelow) {
    const std::vector<FillRun> l = runs_of("L", 10, 50, SCALE_TWO_SIZE);
    const std::vector<FillRun> i = runs_of("i", 10, 50, SCALE_TWO_SIZE);
    const int after_l = 2 * pixel_font::glyph('L').advance;
    const int line = 2 * pixel_font::GLYPH_ROWS;

    std::vector<FillRun> expected = l;
    // The first i follows the L by its scaled advance; after each newline x returns to the
    // starting 10 and y drops by one more scaled glyph height.
    for (const auto& part : {shifted(i, after_l, 0), shifted(i, 0, line), shifted(l, 0, 2 * line)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(runs_of("Li\ni\nL", 10, 50, SCALE_TWO_SIZE), expected);

    // At scale 2 a run is one font row, 2 high, and covers whole font pixels, so its width is
    // even.
    for (const FillRun& run : runs_of("Score: -2147483648\nGame Over", 0, 0, SCALE_TWO_SIZE)) {
        EXPECT_EQ(run.h, 2);
        EXPECT_EQ(run.w % 2, 0);
    }
}

TEST(PixelFont, BytesOutsidePrintableAsciiDrawAsQuestionMarks) {
    const std::vector<FillRun> question = runs_of("?", 3, 4, SCALE_TWO_SIZE);
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        // A newline starts a line instead of drawing. Where char is signed, codes from 128 up
        // become negative and fail the printable check, so they are tested below too.
        if (c == '\n' || (c >= ' ' && c <= '~')) {
            continue;
        }
        // Compares addresses: the very same glyph object has to come back, not an equal copy.
        EXPECT_EQ(&pixel_font::glyph(c), &pixel_font::glyph('?')) << "byte " << code;
        EXPECT_EQ(runs_of(std::string_view(&c, 1), 3, 4, SCALE_TWO_SIZE), question) << "byte " << code;
    }
}

}  // namespace
