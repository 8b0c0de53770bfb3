// What the icon shows: a corner of the well, five cells by five, where a falling piece turned
// upside down is about to close a notch in the locked rows below it.
#pragma once

#include <array>
#include <cstdint>

enum class IconCell : std::uint8_t { Empty, Locked, Falling };

inline constexpr int ICON_CELLS = 5;

// Row 0 at the top, column 0 at the left, as on the board.
using IconScene = std::array<std::array<IconCell, ICON_CELLS>, ICON_CELLS>;

// The scene, set up with the game's own rules and pieces.
IconScene icon_scene();
