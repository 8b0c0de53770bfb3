/*
 * Turns a canvas into a PNG in three steps: its pixels are copied into packed RGB bytes, libpng
 * encodes them into a stream opened over the caller's descriptor, and the stream is flushed and
 * closed. The descriptor is used up on success and on failure alike.
 */
#include "screenshot_png.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace screenshot_png {
namespace {

std::vector<png_byte> rgb_rows(const canvas::Canvas& picture) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    std::size_t at = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color color = canvas::pixel_at(picture, x, y);
            rgb[at++] = color.r;
            rgb[at++] = color.g;
            rgb[at++] = color.b;
        }
    }
    return rgb;
}

}  // namespace

bool write(int descriptor, const canvas::Canvas& picture, std::string& error) {
    // The stream takes over the descriptor, so fclose closes both; only when no stream could be
    // made is the descriptor closed by hand.
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        close(descriptor);
        return false;
    }
    const std::vector<png_byte> rgb = rgb_rows(picture);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The stride of 0 tells libpng that the rows follow each other without padding, as rgb_rows
    // lays them out.
    const bool encoded = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    if (!encoded) error = image.message;
    png_image_free(&image);
    // The data reaches the file only here, so a full disk shows up at the close.
    const bool flushed = std::fflush(file) == 0;
    // The first failure is the one reported.
    if (encoded && !flushed) error = std::strerror(errno);
    const bool closed = std::fclose(file) == 0;
    if (encoded && flushed && !closed) error = std::strerror(errno);
    return encoded && flushed && closed;
}

}  // namespace screenshot_png
