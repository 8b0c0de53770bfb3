// DrawText's half of the canvas: the pixel font hands out runs of lit pixels and each becomes
// a clipped rectangle.
#include "canvas.hpp"
#include "pixel_font.hpp"

namespace canvas {

void draw_text(Canvas& canvas, std::string_view text, int x, int y, int font_size, Color color) {
    if (canvas.pixels == nullptr) return;
    pixel_font::for_each_run(text, x, y, font_size, [&](int run_x, int run_y, int width, int height) {
        fill_rectangle(canvas, run_x, run_y, width, height, color);
    });
}

}  // namespace canvas
