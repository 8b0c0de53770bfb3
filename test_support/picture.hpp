// A picture read back from the screen or from a file: 8-bit RGB pixels, row by row.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& color);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // width * height, top row first

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Where the picture first differs from the one expected, in words, for a test's message; empty
// when the two are the same size and the same in every pixel.
std::string first_difference(const Picture& picture, const Picture& expected);

inline bool same_picture(const Picture& picture, const Picture& expected) {
    return first_difference(picture, expected).empty();
}

}  // namespace test_support
