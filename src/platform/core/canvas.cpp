#include "canvas.hpp"

#include <algorithm>
#include <cstdlib>

#include "pixel_font.hpp"

namespace canvas {
namespace {

std::uint8_t channel(std::uint32_t pixel, int shift) {
    return static_cast<std::uint8_t>((pixel >> shift) & 0xFFu);
}

std::uint8_t blend_channel(std::uint8_t over, std::uint8_t under, unsigned alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255u - alpha) + 127u) / 255u);
}

std::uint32_t* row_start(Canvas& canvas, int y) {
    return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
}

// Fills pixels [x_begin, x_end) of row y, which the caller has clipped already.
void fill_span(Canvas& canvas, int y, int x_begin, int x_end, Color color) {
    std::uint32_t* row = row_start(canvas, y);
    if (color.a == 255) {
        std::fill(row + x_begin, row + x_end, pack(canvas.layout, color));
        return;
    }
    for (int x = x_begin; x < x_end; ++x) {
        const Color under = unpack(canvas.layout, row[x]);
        const Color mixed{blend_channel(color.r, under.r, color.a), blend_channel(color.g, under.g, color.a),
                          blend_channel(color.b, under.b, color.a), 255};
        row[x] = pack(canvas.layout, mixed);
    }
}

// Clamps a coordinate range [begin, end), computed in 64 bits so no sum overflows, to [0, limit).
struct Span {
    int begin;
    int end;
};
Span clip(std::int64_t begin, std::int64_t end, int limit) {
    return {static_cast<int>(std::clamp<std::int64_t>(begin, 0, limit)),
            static_cast<int>(std::clamp<std::int64_t>(end, 0, limit))};
}

// Lines may run from far outside the window, where step times delta needs more than 64 bits.
__extension__ typedef __int128 WideInt;

// The nearest whole number to step * delta / length (halves round up), for length > 0.
std::int64_t rounded_ratio(std::int64_t step, std::int64_t delta, std::int64_t length) {
    const WideInt numerator = WideInt{2} * step * delta + length;
    const WideInt denominator = WideInt{2} * length;
    WideInt quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace

std::uint32_t pack(const PixelLayout& layout, Color color) {
    return (std::uint32_t{color.r} << layout.red_shift) | (std::uint32_t{color.g} << layout.green_shift) |
           (std::uint32_t{color.b} << layout.blue_shift) | layout.opaque_bits;
}

Color unpack(const PixelLayout& layout, std::uint32_t pixel) {
    return {channel(pixel, layout.red_shift), channel(pixel, layout.green_shift), channel(pixel, layout.blue_shift),
            255};
}

Color pixel_at(const Canvas& canvas, int x, int y) {
    return unpack(canvas.layout, canvas.pixels[static_cast<std::ptrdiff_t>(y) * canvas.stride + x]);
}

void clear(Canvas& canvas, Color color) {
    if (canvas.pixels == nullptr) return;
    const Color opaque{color.r, color.g, color.b, 255};
    for (int y = 0; y < canvas.height; ++y) fill_span(canvas, y, 0, canvas.width, opaque);
}

void fill_rectangle(Canvas& canvas, int x, int y, int width, int height, Color color) {
    if (canvas.pixels == nullptr || width <= 0 || height <= 0 || color.a == 0) return;
    const Span columns = clip(x, std::int64_t{x} + width, canvas.width);
    const Span rows = clip(y, std::int64_t{y} + height, canvas.height);
    if (columns.begin >= columns.end) return;
    for (int row = rows.begin; row < rows.end; ++row) fill_span(canvas, row, columns.begin, columns.end, color);
}

void draw_line(Canvas& canvas, int start_x, int start_y, int end_x, int end_y, Color color) {
    if (canvas.pixels == nullptr || color.a == 0) return;
    const std::int64_t dx = std::int64_t{end_x} - start_x;
    const std::int64_t dy = std::int64_t{end_y} - start_y;
    if (dy == 0) {  // the grid's rows: one clipped span
        if (start_y < 0 || start_y >= canvas.height || dx == 0) return;
        const Span columns = dx > 0 ? clip(start_x, end_x, canvas.width) : clip(std::int64_t{end_x} + 1,
                                                                                 std::int64_t{start_x} + 1, canvas.width);
        if (columns.begin < columns.end) fill_span(canvas, start_y, columns.begin, columns.end, color);
        return;
    }
    if (dx == 0) {  // the grid's columns: one pixel of each clipped row
        if (start_x < 0 || start_x >= canvas.width) return;
        const Span rows = dy > 0 ? clip(start_y, end_y, canvas.height)
                                 : clip(std::int64_t{end_y} + 1, std::int64_t{start_y} + 1, canvas.height);
        for (int row = rows.begin; row < rows.end; ++row) fill_span(canvas, row, start_x, start_x + 1, color);
        return;
    }
    // Walk the longer axis one pixel at a time, steps 0 to length-1, so the end point itself is
    // left out; the other axis follows the exact line rounded to the nearest pixel. Only the
    // steps that land inside the canvas along the long axis are walked.
    const bool steep = std::llabs(dy) > std::llabs(dx);
    const std::int64_t length = steep ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t major_start = steep ? start_y : start_x;
    const std::int64_t major_step = (steep ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t minor_start = steep ? start_x : start_y;
    const std::int64_t minor_delta = steep ? dx : dy;
    const int major_limit = steep ? canvas.height : canvas.width;
    // Steps whose long-axis coordinate lies in [0, major_limit).
    std::int64_t first = 0;
    std::int64_t last = length - 1;
    if (major_step > 0) {
        first = std::max(first, -major_start);
        last = std::min(last, major_limit - 1 - major_start);
    } else {
        first = std::max(first, major_start - (major_limit - 1));
        last = std::min(last, major_start);
    }
    for (std::int64_t step = first; step <= last; ++step) {
        const std::int64_t major = major_start + step * major_step;
        const std::int64_t minor = minor_start + rounded_ratio(step, minor_delta, length);
        const std::int64_t x = steep ? minor : major;
        const std::int64_t y = steep ? major : minor;
        if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) {
            fill_span(canvas, static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, color);
        }
    }
}

// The pixel font hands out runs of lit pixels and each becomes a clipped rectangle.
void draw_text(Canvas& canvas, std::string_view text, int x, int y, int font_size, Color color) {
    if (canvas.pixels == nullptr) return;
    pixel_font::for_each_run(text, x, y, font_size, [&](int run_x, int run_y, int width, int height) {
        fill_rectangle(canvas, run_x, run_y, width, height, color);
    });
}

}  // namespace canvas
