// Writing an icon as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "icon_canvas.hpp"

// Writes the image as 8-bit RGBA; on failure returns false and says why in error.
bool write_png(const std::filesystem::path& path, const IconImage& image, std::string& error);
