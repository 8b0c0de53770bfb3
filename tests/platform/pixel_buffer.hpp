// A canvas over a plain pixel buffer, for drawing tests that need no display.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.hpp"

inline bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct PixelBuffer {
    PixelBuffer(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
        canvas.pixels = pixels.data();
        canvas.width = width;
        canvas.height = height;
        canvas.stride = width;
    }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    PixelBuffer(PixelBuffer&&) = default;  // the pixels stay where they are, so the canvas holds

    Color at(int x, int y) const { return canvas::pixel_at(canvas, x, y); }

    // How many pixels have the colour.
    int count(Color color) const {
        int found = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) found += at(x, y) == color ? 1 : 0;
        return found;
    }

    std::vector<std::uint32_t> pixels;
    canvas::Canvas canvas;
};
