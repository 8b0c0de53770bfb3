/*
 * Hands an icon's pixels to libpng's simplified API, for a file or a string, with one shared
 * description of them as square RGBA.
 */
#include "png_file.hpp"

#include <png.h>

namespace {

png_image header_for(const IconImage& image) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.size);
    header.height = static_cast<png_uint_32>(image.size);
    header.format = PNG_FORMAT_RGBA;
    return header;
}

}  // namespace

bool write_png(const std::filesystem::path& path, const IconImage& image, std::string& error) {
    png_image header = header_for(image);
    // A row stride of 0 means rows packed without gaps, as pixels holds them.
    const bool written = png_image_write_to_file(&header, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    if (!written) error = header.message;
    png_image_free(&header);
    return written;
}

bool encode_png(const IconImage& image, std::string& png, std::string& error) {
    png_image header = header_for(image);
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the room needed; the second fills the string,
    // which is then cut to the bytes written.
    bool encoded = png_image_write_to_memory(&header, nullptr, &size, 0, image.pixels.data(), 0, nullptr) != 0;
    if (encoded) {
        png.resize(size);
        encoded = png_image_write_to_memory(&header, png.data(), &size, 0, image.pixels.data(), 0, nullptr) != 0;
        png.resize(size);
    }
    if (!encoded) error = header.message;
    png_image_free(&header);
    return encoded;
}
