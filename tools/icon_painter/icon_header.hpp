// Writing an icon as a C++ header, for a program that carries its icon inside itself: the size
// and the pixels as constexpr values in namespace painted_icon.
#pragma once

#include <filesystem>
#include <string>

#include "icon_canvas.hpp"

// Writes painted_icon::SIZE and painted_icon::RGBA (red, green, blue, alpha bytes, top row first);
// on failure returns false and says why in error.
bool write_icon_header(const std::filesystem::path& path, const IconImage& image, std::string& error);
