// Writing an icon as a PNG file, or as PNG bytes in memory.
#pragma once

#include <filesystem>
#include <string>

#include "icon_canvas.hpp"

// Writes the image as 8-bit RGBA; on failure returns false and says why in error.
bool write_png(const std::filesystem::path& path, const IconImage& image, std::string& error);

// The same PNG, into png.
bool encode_png(const IconImage& image, std::string& png, std::string& error);
