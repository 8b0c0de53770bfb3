// png_probe FILE: reads every pixel of a PNG file and prints "WIDTH HEIGHT"; exits 1 with the
// reason if the file cannot be read as a complete PNG.
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        png_image_free(&image);
        return 1;
    }
    std::printf("%u %u\n", image.width, image.height);
    return 0;
}
