/*
 * Decodes whole image files into Picture values, PNG through libpng's simplified interface and GIF
 * through giflib. Either reader gives nothing as soon as one step fails, so a caller never gets
 * part of a picture or of an animation.
 */
#include "image_files.hpp"

#include <gif_lib.h>
#include <png.h>

#include <memory>

namespace test_support {

std::optional<Picture> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    // Must be set before PNG_IMAGE_SIZE, which depends on it: at three bytes a pixel, 10 x 4
    // pixels take 120 bytes. With no background passed below, transparent pixels blend onto the
    // zeroed buffer, which is black.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) picture.pixels.push_back({rgb[at], rgb[at + 1], rgb[at + 2]});
    return picture;
}

std::optional<Animation> read_gif(const std::string& path) {
    int error = 0;
    const auto close = [](GifFileType* file) {
        int ignored = 0;
        DGifCloseFile(file, &ignored);
    };
    // Closes the file on every return; a failed open leaves null, for which the deleter is not
    // called.
    std::unique_ptr<GifFileType, decltype(close)> file(DGifOpenFileName(path.c_str(), &error), close);
    if (!file || DGifSlurp(file.get()) != GIF_OK) return std::nullopt;
    Animation animation;
    animation.width = file->SWidth;
    animation.height = file->SHeight;
    for (int index = 0; index < file->ImageCount; ++index) {
        const SavedImage& saved = file->SavedImages[index];
        // A frame's own colour map goes before the one shared by the file.
        const ColorMapObject* colors = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : file->SColorMap;
        // Frames are copied, not composited onto the one before, so a frame of another size than
        // the screen is refused.
        if (colors == nullptr || saved.ImageDesc.Width != animation.width || saved.ImageDesc.Height != animation.height) {
            return std::nullopt;
        }
        Picture picture;
        picture.width = animation.width;
        picture.height = animation.height;
        const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        for (std::size_t at = 0; at < count; ++at) {
            const int index_in_map = saved.RasterBits[at];
            // With 4 colours, indexes 0 to 3 pass and 4 ends the read.
            if (index_in_map >= colors->ColorCount) return std::nullopt;
            const GifColorType& color = colors->Colors[index_in_map];
            picture.pixels.push_back({color.Red, color.Green, color.Blue});
        }
        GraphicsControlBlock timing{};
        // A frame without timing gets 0, which keeps delays and frames equally long.
        animation.delays.push_back(DGifSavedExtensionToGCB(file.get(), index, &timing) == GIF_OK ? timing.DelayTime : 0);
        animation.frames.push_back(std::move(picture));
    }
    return animation;
}

}  // namespace test_support
