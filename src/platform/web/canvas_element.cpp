#include "canvas_element.hpp"

extern "C" {
int plonko_canvas_open(int width, int height, const char* title);
void plonko_canvas_show(const std::uint32_t* pixels, int width, int height);
void plonko_canvas_close();
}

namespace canvas_element {
namespace {

// The canvas's image data holds red, green, blue and alpha bytes in that order, which a
// little-endian 32-bit pixel holds from its lowest byte up.
constexpr canvas::PixelLayout IMAGE_DATA_LAYOUT{
    .red_shift = 0, .green_shift = 8, .blue_shift = 16, .opaque_bits = 0xFF000000u};

}  // namespace

bool open(Element& element, int width, int height, const char* title) {
    if (plonko_canvas_open(width, height, title != nullptr ? title : "") == 0) return false;
    element.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    element.canvas = {.pixels = element.pixels.data(), .width = width, .height = height, .stride = width,
                      .layout = IMAGE_DATA_LAYOUT};
    element.open = true;
    return true;
}

void show(const Element& element) {
    if (element.open) plonko_canvas_show(element.pixels.data(), element.canvas.width, element.canvas.height);
}

void close(Element& element) {
    if (element.open) plonko_canvas_close();
    element = Element{};
}

}  // namespace canvas_element
