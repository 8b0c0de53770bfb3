// Painting the icon at one size: a black rounded tile with the well's grid and the scene's cells
// in the colours the game draws them with.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_scene.hpp"

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A square picture, top row first; fully transparent where the tile does not reach.
struct IconImage {
    int size = 0;
    std::vector<Rgba> pixels;  // size * size
};

// The icon, size by size pixels (16 and up).
IconImage paint_icon(const IconScene& scene, int size);
