#include "png_file.hpp"

#include <png.h>

bool write_png(const std::filesystem::path& path, const IconImage& image, std::string& error) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.size);
    header.height = static_cast<png_uint_32>(image.size);
    header.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&header, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    if (!written) error = header.message;
    png_image_free(&header);
    return written;
}
