// Writing the icon as a Windows icon file (.ico): one image per size, each stored as a PNG, which
// Windows reads in icon files from Vista on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "icon_canvas.hpp"

// Writes the images, smallest first, into one icon file; on failure returns false and says why
// in error. Sizes run up to 256, the largest an icon file names.
bool write_icon_file(const std::filesystem::path& path, const std::vector<IconImage>& images, std::string& error);
