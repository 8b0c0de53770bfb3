// The window on a screen of a high density, under the tests' X server: it opens at a whole
// number of the screen's pixels across each game pixel, from the desktop's scale (the resource
// database's Xft.dpi, or GDK_SCALE), the larger whole one where the scale lies between two and
// the window has room for it; every game pixel shows as an exact square, and the screenshot is
// still the game's own 360 x 410 pixels.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_window.hpp"
#include "image_files.hpp"
#include "scaled_picture.hpp"

namespace e2e {
namespace {

// A screen with room for a window of twice the game's size.
const std::string LARGE_SCREEN = "1920x1200x24";

struct Density {
    const char* what;
    std::string screen;
    std::string resources;
    std::vector<std::string> environment;
    int scale;
};

std::ostream& operator<<(std::ostream& out, const Density& density) { return out << density.what; }

class OnADenseScreen : public GameWindow, public ::testing::WithParamInterface<Density> {
protected:
    OnADenseScreen() : GameWindow(GetParam().screen, GetParam().environment, GetParam().resources) {}

    // The window's pixels read back at the game's size, the first to meet the condition.
    std::optional<Picture> wait_for_game_pixels(const std::function<bool(const Picture&)>& condition) const {
        std::optional<Picture> met;
        test_support::wait_for([&] {
            const std::optional<Picture> shown = capture();
            std::string why;
            std::optional<Picture> game = shown ? game_pixels_of(*shown, GetParam().scale, why) : std::nullopt;
            if (game && condition(*game)) met = std::move(game);
            return met.has_value();
        });
        return met;
    }

    // The screenshot F12 saves in the working folder, once it is complete.
    std::optional<Picture> saved_screenshot() const {
        std::optional<Picture> saved;
        test_support::wait_for([&] {
            for (const auto& entry : std::filesystem::directory_iterator(working_folder())) {
                if (entry.path().extension() == ".png") saved = test_support::read_png(entry.path().string());
            }
            return saved.has_value();
        });
        return saved;
    }
};

TEST_P(OnADenseScreen, TheWindowShowsEachGamePixelAsASquareOfTheScalesSideAndTheScreenshotAtTheGamesSize) {
    const int scale = GetParam().scale;
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(client().size(window()), std::make_pair(WINDOW_WIDTH * scale, WINDOW_HEIGHT * scale));

    // Paused, so that the window and the screenshot show the same frame.
    ASSERT_TRUE(wait_for_game_pixels([](const Picture& game) { return unturned_piece(game).has_value(); }))
        << "no piece showed in squares of " << scale;
    tap("p");
    const std::optional<Picture> paused = wait_for_game_pixels([](const Picture& game) {
        return shows_text(game, STATE_LABEL_Y) && unturned_piece(game).has_value();
    });
    ASSERT_TRUE(paused) << "\"Paused\" never showed in squares of " << scale;
    std::string why;
    const std::optional<Picture> shown = capture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(game_pixels_of(*shown, scale, why)) << why;

    tap("F12");
    const std::optional<Picture> saved = saved_screenshot();
    ASSERT_TRUE(saved) << "no readable PNG in the working folder";
    EXPECT_EQ(test_support::first_difference(*saved, *paused), "") << "the screenshot is not the game's own pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, OnADenseScreen,
    ::testing::Values(Density{"Xft.dpi 96", LARGE_SCREEN, "Xft.dpi:\t96\n", {}, 1},
                      Density{"Xft.dpi 192", LARGE_SCREEN, "Xft.dpi:\t192\n", {}, 2},
                      Density{"Xft.dpi 144, room for twice", LARGE_SCREEN, "Xft.dpi:\t144\n", {}, 2},
                      Density{"Xft.dpi 144, no room for twice", test_support::STANDARD_SCREEN, "Xft.dpi:\t144\n", {}, 1},
                      Density{"GDK_SCALE 2 over Xft.dpi 96", LARGE_SCREEN, "Xft.dpi:\t96\n", {"GDK_SCALE=2"}, 2}),
    [](const ::testing::TestParamInfo<Density>& param) {
        std::string name;
        for (const char* letter = param.param.what; *letter != '\0'; ++letter) {
            if (std::isalnum(static_cast<unsigned char>(*letter))) name += *letter;
        }
        return name;
    });

}  // namespace
}  // namespace e2e
