/*
 * Reduces an enlarged capture to one pixel per square, taking each square's top-left pixel and
 * giving up at the first pixel that differs from it.
 */
#include "scaled_picture.hpp"

#include "screen.hpp"

namespace e2e {

std::optional<Picture> game_pixels_of(const Picture& shown, int scale, std::string& why) {
    // Without this check the loops could read past the picture's edges; extra pixels to the right
    // or below are ignored.
    if (shown.width < WINDOW_WIDTH * scale || shown.height < WINDOW_HEIGHT * scale) {
        why = "the picture is " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
        return std::nullopt;
    }
    Picture game{WINDOW_WIDTH, WINDOW_HEIGHT, {}};
    game.pixels.reserve(static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT);
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            // At scale 2, game pixel (3, 1) covers x 6 to 7 and y 2 to 3.
            const test_support::Rgb corner = shown.at(x * scale, y * scale);
            for (int down = 0; down < scale; ++down) {
                for (int across = 0; across < scale; ++across) {
                    if (shown.at(x * scale + across, y * scale + down) == corner) continue;
                    why = "the game's pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is no square of " +
                          std::to_string(scale) + " x " + std::to_string(scale) + " of one colour";
                    return std::nullopt;
                }
            }
            game.pixels.push_back(corner);
        }
    }
    return game;
}

}  // namespace e2e
