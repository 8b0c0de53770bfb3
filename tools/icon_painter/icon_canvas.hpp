// Painting the icon at one size: a black rounded tile with the well's grid and the scene's cells
// in the colours the game draws them with.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_scene.hpp"
#include "raylib.h"

// The game's own colour type, so that the icon is painted in the game's own palette.
using Rgba = Color;

// A square picture, top row first; fully transparent where the tile does not reach.
struct IconImage {
    int size = 0;
    std::vector<Rgba> pixels;  // size * size
};

// The icon, size by size pixels (16 and up).
IconImage paint_icon(const IconScene& scene, int size);
