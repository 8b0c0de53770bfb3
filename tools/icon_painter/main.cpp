// plonko_icon_painter FOLDER SIZE...: writes FOLDER/SIZExSIZE/apps/plonko.png for every size,
// the layout of an icon theme, ready to be installed under share/icons/hicolor.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "icon_canvas.hpp"
#include "icon_scene.hpp"
#include "png_file.hpp"

namespace {

constexpr int SMALLEST_SIZE = 16;
constexpr int LARGEST_SIZE = 1024;

bool parse_size(std::string_view text, int& size) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
    return failure == std::errc{} && end == text.data() + text.size() && size >= SMALLEST_SIZE && size <= LARGEST_SIZE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const IconScene scene = icon_scene();
    for (int i = 2; i < argc; ++i) {
        int size = 0;
        if (!parse_size(argv[i], size)) {
            std::fprintf(stderr, "%s: not an icon size from %d to %d: %s\n", argv[0], SMALLEST_SIZE, LARGEST_SIZE, argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / name / "apps";
        std::error_code failure;
        std::filesystem::create_directories(apps, failure);
        if (failure) {
            std::fprintf(stderr, "%s: cannot create %s: %s\n", argv[0], apps.c_str(), failure.message().c_str());
            return 1;
        }
        std::string error;
        if (!write_png(apps / "plonko.png", paint_icon(scene, size), error)) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], (apps / "plonko.png").c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
