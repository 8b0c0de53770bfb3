// plonko_icon_painter FOLDER SIZE...: writes FOLDER/SIZExSIZE/apps/plonko.png for every size,
// the layout of an icon theme, ready to be installed under share/icons/hicolor.
// plonko_icon_painter --header FILE SIZE: writes the icon at that size as a C++ header, for the
// window to carry the same icon inside the program.
// plonko_icon_painter --ico FILE SIZE...: writes the icon at those sizes as one Windows icon file,
// for the Windows program's resources.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "icon_canvas.hpp"
#include "icon_file.hpp"
#include "icon_header.hpp"
#include "icon_scene.hpp"
#include "png_file.hpp"

namespace {

constexpr int SMALLEST_SIZE = 16;
constexpr int LARGEST_SIZE = 1024;

bool parse_size(const char* program, std::string_view text, int& size) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (failure == std::errc{} && end == text.data() + text.size() && size >= SMALLEST_SIZE && size <= LARGEST_SIZE) {
        return true;
    }
    std::fprintf(stderr, "%s: not an icon size from %d to %d: %s\n", program, SMALLEST_SIZE, LARGEST_SIZE,
                 std::string(text).c_str());
    return false;
}

bool written(const char* program, const std::filesystem::path& path, bool succeeded, const std::string& error) {
    if (!succeeded) std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), error.c_str());
    return succeeded;
}

int write_header(const char* program, const std::filesystem::path& path, std::string_view size_text) {
    int size = 0;
    if (!parse_size(program, size_text, size)) return 2;
    std::string error;
    return written(program, path, write_icon_header(path, paint_icon(icon_scene(), size), error), error) ? 0 : 1;
}

int write_ico(const char* program, const std::filesystem::path& path, int count, char** size_texts) {
    const IconScene scene = icon_scene();
    std::vector<IconImage> images;
    for (int i = 0; i < count; ++i) {
        int size = 0;
        if (!parse_size(program, size_texts[i], size)) return 2;
        images.push_back(paint_icon(scene, size));
    }
    std::string error;
    return written(program, path, write_icon_file(path, images, error), error) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string_view(argv[1]) == "--ico") return write_ico(argv[0], argv[2], argc - 3, argv + 3);
    const bool header = argc > 1 && std::string_view(argv[1]) == "--header";
    if (argc < 3 || (header && argc != 4)) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n       %s --header FILE SIZE\n       %s --ico FILE SIZE...\n", argv[0],
                     argv[0], argv[0]);
        return 2;
    }
    if (header) return write_header(argv[0], argv[2], argv[3]);
    const std::filesystem::path folder = argv[1];
    const IconScene scene = icon_scene();
    for (int i = 2; i < argc; ++i) {
        int size = 0;
        if (!parse_size(argv[0], argv[i], size)) return 2;
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / name / "apps";
        std::error_code failure;
        std::filesystem::create_directories(apps, failure);
        if (failure) {
            std::fprintf(stderr, "%s: cannot create %s: %s\n", argv[0], apps.c_str(), failure.message().c_str());
            return 1;
        }
        std::string error;
        if (!written(argv[0], apps / "plonko.png", write_png(apps / "plonko.png", paint_icon(scene, size), error), error)) {
            return 1;
        }
    }
    return 0;
}
