// A canvas's pixels as a picture read back from the screen or a file would give them, so that
// what the layer drew and what came back compare as one kind of picture.
#pragma once

#include "canvas.hpp"
#include "picture.hpp"

inline test_support::Rgb rgb(Color color) { return {color.r, color.g, color.b}; }

inline test_support::Picture picture_of(const canvas::Canvas& canvas) {
    test_support::Picture picture{canvas.width, canvas.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height));
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) picture.pixels.push_back(rgb(canvas::pixel_at(canvas, x, y)));
    return picture;
}
