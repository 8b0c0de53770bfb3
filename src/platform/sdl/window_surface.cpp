#include "window_surface.hpp"

#include <SDL.h>

#include <cstring>
#include <string>

#include "log_line.hpp"
#include "texture_handover.hpp"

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

bool attach(Surface& frame, SDL_Window* window, texture_handover::Need texture_need) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        log_line::print(log_line::Level::warning, "the window has no pixel buffer to draw into: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas_over(*surface);
        const char* format = short_format_name(surface->format->format);
        const std::string handover = texture_handover::handover(window);
        if (texture_need == texture_handover::Need::no_known_format) {
            log_line::print(log_line::Level::info,
                            "drawing path: the window's own pixels have no format the library can draw into, so "
                            "frames go through a texture: drawn in software into %s pixels, %s",
                            format, handover.c_str());
        } else {
            log_line::print(log_line::Level::info,
                            "drawing path: frames drawn in software straight into the window's %s pixels, %s", format,
                            handover.c_str());
        }
        return true;
    }
    frame.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (frame.staging == nullptr) {
        log_line::print(log_line::Level::warning, "no memory for the frame's pixels: %s", SDL_GetError());
        return false;
    }
    frame.canvas = canvas_over(*frame.staging);
    log_line::print(log_line::Level::info,
                    "drawing path: frames drawn in software into 32-bit pixels, the rows that changed "
                    "converted to the window's %s pixels and sent to the %s display",
                    short_format_name(surface->format->format), driver != nullptr ? driver : "current");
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
        log_line::print(log_line::Level::warning, "a frame could not be shown: %s", SDL_GetError());
        frame.present_failure_reported = true;
    }
}

void picture_lost(Surface& frame) { frame.show_whole_frame = true; }

bool shows_last_frame(const Surface& frame) { return !frame.show_whole_frame; }

void detach(Surface& frame) {
    if (frame.staging != nullptr) SDL_FreeSurface(frame.staging);
    frame = Surface{};
}

}  // namespace window_surface
