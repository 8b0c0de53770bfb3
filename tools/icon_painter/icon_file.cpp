/*
 * Builds the whole icon file in memory and writes it in one go. Every image is encoded first,
 * because the directory at the front gives each PNG's length and offset. An image that is too
 * large or fails to encode therefore returns before the path is opened, leaving a file already
 * there untouched.
 */
#include "icon_file.hpp"

#include <cstdint>
#include <fstream>

#include "png_file.hpp"

namespace {

constexpr std::size_t HEADER_BYTES = 6;
constexpr std::size_t ENTRY_BYTES = 16;

// Low byte first, whatever the machine's own byte order.
void put_16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

void put_32(std::string& out, std::uint32_t value) {
    put_16(out, value & 0xFFFFu);
    put_16(out, value >> 16);
}

}  // namespace

bool write_icon_file(const std::filesystem::path& path, const std::vector<IconImage>& images, std::string& error) {
    std::vector<std::string> encoded;
    for (const IconImage& image : images) {
        if (image.size > 256) {
            error = "an icon file holds images of at most 256 pixels";
            return false;
        }
        encoded.emplace_back();
        if (!encode_png(image, encoded.back(), error)) return false;
    }
    std::string out;
    put_16(out, 0);  // reserved
    put_16(out, 1);  // an icon, not a cursor
    put_16(out, static_cast<unsigned>(images.size()));
    // The first PNG follows the whole directory: with three images it starts at 6 + 16 * 3 = 54,
    // and each later one where the one before ends.
    std::size_t offset = HEADER_BYTES + ENTRY_BYTES * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const unsigned side = static_cast<unsigned>(images[i].size) & 0xFFu;  // 256 is written as 0
        out.push_back(static_cast<char>(side));
        out.push_back(static_cast<char>(side));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        put_16(out, 1);    // colour planes
        put_16(out, 32);   // bits a pixel
        put_32(out, static_cast<std::uint32_t>(encoded[i].size()));
        put_32(out, static_cast<std::uint32_t>(offset));
        offset += encoded[i].size();
    }
    for (const std::string& png : encoded) out += png;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is still buffered, so a late write error shows in the test below, as a
    // failed open does.
    file.close();
    if (!file) {
        error = "the file could not be written";
        return false;
    }
    return true;
}
