#include "icon_header.hpp"

#include <cstddef>
#include <fstream>

namespace {

constexpr int BYTES_PER_LINE = 16;  // four pixels

}  // namespace

bool write_icon_header(const std::filesystem::path& path, const IconImage& image, std::string& error) {
    std::ofstream out(path);
    out << "// Plonko's icon, " << image.size << " by " << image.size
        << " pixels, painted by plonko_icon_painter at build time. Do not edit.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace painted_icon {\n\n"
        << "inline constexpr int SIZE = " << image.size << ";\n\n"
        << "// Red, green, blue and alpha bytes, top row first.\n"
        << "inline constexpr std::array<std::uint8_t, " << image.pixels.size() * 4 << "> RGBA = {";
    std::size_t written = 0;
    for (const Rgba& pixel : image.pixels) {
        for (const std::uint8_t byte : {pixel.r, pixel.g, pixel.b, pixel.a}) {
            out << (written++ % BYTES_PER_LINE == 0 ? "\n    " : " ") << static_cast<unsigned>(byte) << ',';
        }
    }
    out << "\n};\n\n}  // namespace painted_icon\n";
    out.close();
    if (!out) error = "the file cannot be written";
    return static_cast<bool>(out);
}
