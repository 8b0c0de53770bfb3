#include "window_surface.hpp"

#include <SDL.h>

#include <cstring>

#include "layer_state.hpp"
#include "log_line.hpp"
#include "raylib.h"
#include "wayland_window.hpp"

namespace window_surface {
namespace {

bool has_whole_byte_channels(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

canvas::Canvas canvas_over(SDL_Surface& surface) {
    canvas::Canvas drawn;
    drawn.pixels = static_cast<std::uint32_t*>(surface.pixels);
    drawn.width = surface.w;
    drawn.height = surface.h;
    drawn.stride = surface.pitch / 4;
    drawn.layout.red_shift = surface.format->Rshift;
    drawn.layout.green_shift = surface.format->Gshift;
    drawn.layout.blue_shift = surface.format->Bshift;
    drawn.layout.opaque_bits = surface.format->Amask;
    return drawn;
}

// The pixel format's name without the library's prefix, for the log line.
const char* short_format_name(Uint32 format) {
    const char* name = SDL_GetPixelFormatName(format);
    const char* prefix = "SDL_PIXELFORMAT_";
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0 ? name + std::strlen(prefix) : name;
}

}  // namespace

bool attach(Surface& frame, SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        log_line::write(log_line::Level::warning, "the window has no pixel buffer to draw into: %s", SDL_GetError());
        return false;
    }
    const std::string handed_over = wayland_window::handover(window);
    if (has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas_over(*surface);
        log_line::write(log_line::Level::info,
                        "drawing path: frames drawn in software straight into the window's %s pixels, "
                        "%s once a frame",
                        short_format_name(surface->format->format), handed_over.c_str());
        return true;
    }
    frame.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (frame.staging == nullptr) {
        log_line::write(log_line::Level::warning, "no memory for the frame's pixels: %s", SDL_GetError());
        return false;
    }
    frame.canvas = canvas_over(*frame.staging);
    log_line::write(log_line::Level::info,
                    "drawing path: frames drawn in software into 32-bit pixels, converted to the window's %s "
                    "pixels and %s once a frame",
                    short_format_name(surface->format->format), handed_over.c_str());
    return true;
}

void refresh(Surface& frame, SDL_Window* window) {
    if (frame.staging != nullptr) return;
    const canvas::Canvas before = frame.canvas;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || !has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas::Canvas{};
    } else {
        frame.canvas = canvas_over(*surface);
    }
    const bool same_pixels = frame.canvas.pixels == before.pixels && frame.canvas.width == before.width &&
                             frame.canvas.height == before.height;
    if (!same_pixels) frame.show_whole_frame = true;
}

RowBand take_changed_rows(Surface& frame) {
    const canvas::Canvas& drawn = frame.canvas;
    if (drawn.pixels == nullptr || drawn.width <= 0 || drawn.height <= 0) return {};
    const auto width = static_cast<std::size_t>(drawn.width);
    const std::size_t row_bytes = width * sizeof(std::uint32_t);
    if (frame.shown.size() != width * static_cast<std::size_t>(drawn.height)) {
        frame.shown.assign(width * static_cast<std::size_t>(drawn.height), 0);
        frame.show_whole_frame = true;
    }
    const auto drawn_row = [&](int y) { return drawn.pixels + static_cast<std::ptrdiff_t>(y) * drawn.stride; };
    const auto shown_row = [&](int y) { return frame.shown.data() + static_cast<std::size_t>(y) * width; };
    const auto unchanged = [&](int y) { return std::memcmp(drawn_row(y), shown_row(y), row_bytes) == 0; };
    int first = 0;
    int last = drawn.height - 1;
    if (!frame.show_whole_frame) {
        while (first <= last && unchanged(first)) ++first;
        if (first > last) return {};
        while (unchanged(last)) --last;
    }
    for (int y = first; y <= last; ++y) std::memcpy(shown_row(y), drawn_row(y), row_bytes);
    frame.show_whole_frame = false;
    return {first, last - first + 1};
}

void present(Surface& frame, SDL_Window* window) {
    const bool same_calls = !frame.show_whole_frame && drawing_list::same_picture(frame.drawing, frame.shown_drawing);
    if (!same_calls) {
        drawing_list::draw(frame.drawing, frame.canvas);
        frame.shown_drawing = frame.drawing;
    }
    drawing_list::reset(frame.drawing);
    if (same_calls) return;
    const RowBand band = take_changed_rows(frame);
    if (band.count == 0) return;
    const SDL_Rect rows{0, band.first, frame.canvas.width, band.count};
    bool shown = true;
    if (frame.staging != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        SDL_Rect into = rows;
        shown = surface != nullptr && SDL_BlitSurface(frame.staging, &rows, surface, &into) == 0;
    }
    shown = shown && SDL_UpdateWindowSurfaceRects(window, &rows, 1) == 0;
    if (shown) return;
    frame.show_whole_frame = true;  // what the display shows is unknown now
    if (!frame.present_failure_reported) {
        log_line::write(log_line::Level::warning, "a frame could not be shown: %s", SDL_GetError());
        frame.present_failure_reported = true;
    }
}

void detach(Surface& frame) {
    if (frame.staging != nullptr) SDL_FreeSurface(frame.staging);
    frame = Surface{};
}

}  // namespace window_surface

void BeginDrawing(void) {
    LayerState& state = layer();
    if (window_open(state)) window_surface::refresh(state.surface, state.window.handle);
}

// The end of a frame, in this order: show it, wait out the frame, and start the next pass: add
// the frame to a recording in progress with its true length, then read the keys, the last
// thing before the next pass acts on them, so that they are fresh, and act on the capture keys.
void EndDrawing(void) {
    LayerState& state = layer();
    if (!window_open(state)) return;
    window_surface::present(state.surface, state.window.handle);
    frame_clock::wait_out_frame(state.clock);
    frame_clock::begin_pass(state.clock, frame_clock::now());
    window_captures::record_frame(state.captures, state.surface.canvas, state.clock.last_frame_seconds);
    read_window_events(state);
    window_captures::handle_capture_keys(state.captures, state.keys, state.surface.canvas);
}
