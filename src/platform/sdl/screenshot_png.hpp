// F12's picture of the window: the canvas as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "canvas.hpp"

namespace screenshot_png {

// Writes the canvas as a PNG into the open file, and closes it. On failure returns false and
// says why in error.
bool write(int descriptor, const canvas::Canvas& picture, std::string& error);

}  // namespace screenshot_png
