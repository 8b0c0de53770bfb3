// Reading back the pictures a program saved: a PNG screenshot, a GIF recording frame by frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture.hpp"

namespace test_support {

// The PNG file's pixels, or nothing when it is not a readable PNG.
std::optional<Picture> read_png(const std::string& path);

struct Animation {
    int width = 0;
    int height = 0;
    std::vector<Picture> frames;
    std::vector<int> delays;  // per frame, in hundredths of a second
};

// The GIF file's frames, or nothing when it is not a complete, readable GIF.
std::optional<Animation> read_gif(const std::string& path);

}  // namespace test_support
