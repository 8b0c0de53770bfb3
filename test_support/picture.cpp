#include "picture.hpp"

namespace test_support {

std::ostream& operator<<(std::ostream& out, const Rgb& color) {
    return out << "rgb(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ")";
}

}  // namespace test_support
