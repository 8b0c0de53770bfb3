// The window's scale from what the desktop says: Xft.dpi read out of a resource database and
// GDK_SCALE out of its variable, and the whole number that both come to on a work area.
#include <gtest/gtest.h>

#include <optional>

#include "display_scale.hpp"

namespace {

constexpr int WIDTH = 360;
constexpr int HEIGHT = 410;

TEST(DisplayScale, TheDesktopsScaleBecomesAWholeNumberThatFitsTheWorkArea) {
    struct Case {
        const char* what;
        // The initialisers below give GDK_SCALE, Xft.dpi, then the work area's width and height.
        display_scale::Desktop desktop;
        int scale;
    };
    // A scale is the dpi over 96, rounded to the nearest whole number with halves going up: 97
    // gives 1.01 and so 1, 144 gives 1.5 and so 2. The work area then caps it: 288 dpi asks for 3,
    // but 3 * 410 = 1230 rows do not fit in 1200, so 2 remains.
    const Case cases[] = {
        {"nothing said", {std::nullopt, std::nullopt, 1920, 1200}, 1},
        {"96 dpi", {std::nullopt, 96.0, 1920, 1200}, 1},
        {"192 dpi", {std::nullopt, 192.0, 1920, 1200}, 2},
        {"144 dpi: the larger whole one", {std::nullopt, 144.0, 1920, 1200}, 2},
        {"144 dpi without room for twice", {std::nullopt, 144.0, 1024, 768}, 1},
        {"twice, just fitting", {std::nullopt, 192.0, 2 * WIDTH, 2 * HEIGHT}, 2},
        {"twice, a pixel short", {std::nullopt, 192.0, 2 * WIDTH, 2 * HEIGHT - 1}, 1},
        {"97 dpi is a scale of 1", {std::nullopt, 97.0, 1920, 1200}, 1},
        {"200 dpi is a scale of 2", {std::nullopt, 200.0, 3840, 2160}, 2},
        {"288 dpi with room for twice only", {std::nullopt, 288.0, 1920, 1200}, 2},
        {"288 dpi on a 4K screen", {std::nullopt, 288.0, 3840, 2160}, 3},
        {"48 dpi is no less than 1", {std::nullopt, 48.0, 1920, 1200}, 1},
        {"GDK_SCALE over Xft.dpi", {2, 96.0, 1920, 1200}, 2},
        {"GDK_SCALE 1 over 192 dpi", {1, 192.0, 1920, 1200}, 1},
        {"GDK_SCALE 3 with room for twice", {3, std::nullopt, 1920, 1200}, 2},
        {"no work area known", {std::nullopt, 192.0, 0, 0}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(display_scale::whole_scale(c.desktop, WIDTH, HEIGHT), c.scale) << c.what;
}

TEST(DisplayScale, XftDpiIsReadOutOfTheResourceDatabase) {
    struct Case {
        const char* resources;
        std::optional<double> dpi;
    };
    // The name must match from the start of its line, so a longer name or a leading asterisk does
    // not count. A value that is no number, or not above zero, reads as nothing said.
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", 144.0},
        {"Xft.dpi: 120.5", 120.5},
        {"Xft.dpi:\t96\r\n", 96.0},
        {"Xcursor.size:\t24\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpix:\t96\n", std::nullopt},
        {"*Xft.dpi:\t192\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(display_scale::xft_dpi_in(c.resources), c.dpi) << c.resources;
}

TEST(DisplayScale, GdkScaleIsAWholeNumberOfOneOrMore) {
    EXPECT_EQ(display_scale::gdk_scale_in("2"), 2);
    EXPECT_EQ(display_scale::gdk_scale_in(" 3 "), 3);
    // The whole text has to be the number: "1.5" and "2x" are refused rather than read as 1 and 2.
    for (const char* refused : {"", "0", "-1", "1.5", "two", "2x"}) {
        EXPECT_EQ(display_scale::gdk_scale_in(refused), std::nullopt) << '"' << refused << '"';
    }
    // getenv returns a null pointer for a variable that is not set.
    EXPECT_EQ(display_scale::gdk_scale_in(nullptr), std::nullopt);
}

}  // namespace
