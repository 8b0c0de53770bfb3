// The game's picture on a screen of a high density: each game pixel an exact square of the
// screen's pixels. Read back at the game's size, or nothing where a square is not all one
// colour (a smoothed or shifted picture).
#pragma once

#include <optional>
#include <string>

#include "picture.hpp"

namespace e2e {

using test_support::Picture;

// The game-size picture whose pixels are the scale x scale squares of the shown picture from
// its top-left corner; nothing, and where the first square is not one colour in why, when
// they are not squares.
std::optional<Picture> game_pixels_of(const Picture& shown, int scale, std::string& why);

}  // namespace e2e
