/*
 * Puts colours and the first mismatch between two pictures into words for a test's message.
 */
#include "picture.hpp"

#include <sstream>

namespace test_support {

std::ostream& operator<<(std::ostream& out, const Rgb& color) {
    // As plain std::uint8_t the values would print as characters, 65 as "A".
    return out << "rgb(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ")";
}

std::string first_difference(const Picture& picture, const Picture& expected) {
    std::ostringstream difference;
    // Sizes go first: the loops below use one picture's bounds to index both.
    if (picture.width != expected.width || picture.height != expected.height) {
        difference << picture.width << " x " << picture.height << " pixels instead of " << expected.width << " x "
                   << expected.height;
        return difference.str();
    }
    // Row by row, so of differences at (5, 0) and (0, 1) it reports (5, 0).
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == expected.at(x, y)) continue;
            difference << "(" << x << ", " << y << ") is " << picture.at(x, y) << " instead of " << expected.at(x, y);
            return difference.str();
        }
    }
    return "";
}

}  // namespace test_support
