#include "icon_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Where things go at one size. Every length is whole pixels, so cells and lines stay sharp.
struct Layout {
    int margin;  // transparent border around the tile
    int radius;  // of the tile's corners
    int pitch;   // from one cell to the next
    int line;    // width of a grid line; 0 for no grid
    int left;    // of the first cell
    int top;
    int lit;     // width of a cell's lit top and left edges; 0 for none
    int shaded;  // width of its shaded bottom and right edges; 0 for none
};

// From this cell size up the grid and the cells' edges show; below it they would only break the
// shapes into specks, and a piece reads best as one solid shape, the way the game draws it.
constexpr int GRID_PITCH = 8;

Layout layout_for(int size) {
    Layout layout{};
    layout.margin = size / 32;
    layout.radius = size * 3 / 32;
    const int padding = size / 24;  // black between the tile's edge and the cells
    const int room = size - 2 * layout.margin - 2 * padding;
    const int line = std::max(1, size / 128);
    layout.line = (room - line) / ICON_CELLS >= GRID_PITCH ? line : 0;
    layout.pitch = (room - layout.line) / ICON_CELLS;
    const int extent = ICON_CELLS * layout.pitch + layout.line;
    layout.left = (size - extent) / 2;
    layout.top = (size - extent + 1) / 2;
    if (layout.line > 0) {
        layout.lit = std::max(1, layout.pitch / 8);
        layout.shaded = layout.lit;
    }
    return layout;
}

Rgba mix(Rgba from, Rgba to, float share) {
    const auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * share));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 255};
}

struct CellColours {
    Rgba face;
    Rgba lit;     // top and left edges
    Rgba shaded;  // bottom and right edges
};

CellColours colours_of(IconCell cell) {
    if (cell == IconCell::Falling) return {GREEN, mix(GREEN, WHITE, 0.45f), DARKGREEN};
    return {RED, mix(RED, WHITE, 0.35f), mix(RED, BLACK, 0.45f)};
}

// Share of the pixel (x, y) inside the rounded tile, from 4 by 4 samples.
float tile_coverage(const Layout& layout, int size, int x, int y) {
    constexpr int SAMPLES = 4;
    const float low = static_cast<float>(layout.margin);
    const float high = static_cast<float>(size - layout.margin);
    const float radius = static_cast<float>(layout.radius);
    int inside = 0;
    for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES;
            const float cx = std::clamp(px, low + radius, high - radius);
            const float cy = std::clamp(py, low + radius, high - radius);
            const float dx = px - cx;
            const float dy = py - cy;
            if (px >= low && px < high && py >= low && py < high && dx * dx + dy * dy <= radius * radius) ++inside;
        }
    }
    return static_cast<float>(inside) / (SAMPLES * SAMPLES);
}

void fill(IconImage& image, int left, int top, int width, int height, Rgba colour) {
    for (int y = std::max(0, top); y < std::min(image.size, top + height); ++y) {
        for (int x = std::max(0, left); x < std::min(image.size, left + width); ++x) {
            image.pixels[static_cast<std::size_t>(y * image.size + x)] = colour;
        }
    }
}

void draw_grid(IconImage& image, const Layout& layout) {
    const int length = ICON_CELLS * layout.pitch + layout.line;
    for (int i = 0; i <= ICON_CELLS; ++i) {
        fill(image, layout.left, layout.top + i * layout.pitch, length, layout.line, DARKGRAY);
        fill(image, layout.left + i * layout.pitch, layout.top, layout.line, length, DARKGRAY);
    }
}

// A filled cell covers its grid lines, as in the game; its lit and shaded edges, where the size
// has them, mark it out from its neighbours.
void draw_cell(IconImage& image, const Layout& layout, int row, int column, IconCell cell) {
    const CellColours colours = colours_of(cell);
    const int x = layout.left + column * layout.pitch;
    const int y = layout.top + row * layout.pitch;
    const int side = layout.pitch + layout.line;
    fill(image, x, y, side, side, colours.face);
    fill(image, x, y, side, layout.lit, colours.lit);
    fill(image, x, y, layout.lit, side, colours.lit);
    fill(image, x, y + side - layout.shaded, side, layout.shaded, colours.shaded);
    fill(image, x + side - layout.shaded, y, layout.shaded, side, colours.shaded);
}

// Keeps the tile's rounded outline: what lies outside it becomes transparent, the edge smooth.
void cut_to_tile(IconImage& image, const Layout& layout) {
    for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
            Rgba& pixel = image.pixels[static_cast<std::size_t>(y * image.size + x)];
            pixel.a = static_cast<std::uint8_t>(std::lround(255.0f * tile_coverage(layout, image.size, x, y)));
        }
    }
}

}  // namespace

IconImage paint_icon(const IconScene& scene, int size) {
    const Layout layout = layout_for(size);
    IconImage image{size, std::vector<Rgba>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), BLACK)};
    if (layout.line > 0) draw_grid(image, layout);
    for (int row = 0; row < ICON_CELLS; ++row) {
        for (int column = 0; column < ICON_CELLS; ++column) {
            const IconCell cell = scene[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (cell != IconCell::Empty) draw_cell(image, layout, row, column, cell);
        }
    }
    cut_to_tile(image, layout);
    return image;
}
