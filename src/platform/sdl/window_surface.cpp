#include "window_surface.hpp"

#include <SDL.h>

#include <cstring>

#include "log_line.hpp"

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

bool attach(LayerState& state) {
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr) {
        layer_log::line(layer_log::Level::warning, "the window has no pixel buffer to draw into: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (has_whole_byte_channels(*surface->format)) {
        state.canvas = canvas_over(*surface);
        layer_log::line(layer_log::Level::info,
                        "drawing path: frames drawn in software straight into the window's %s pixels, "
                        "copied to the %s display once a frame",
                        short_format_name(surface->format->format), driver != nullptr ? driver : "current");
        return true;
    }
    state.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (state.staging == nullptr) {
        layer_log::line(layer_log::Level::warning, "no memory for the frame's pixels: %s", SDL_GetError());
        return false;
    }
    state.canvas = canvas_over(*state.staging);
    layer_log::line(layer_log::Level::info,
                    "drawing path: frames drawn in software into 32-bit pixels, converted to the window's %s "
                    "pixels and copied to the %s display once a frame",
                    short_format_name(surface->format->format), driver != nullptr ? driver : "current");
    return true;
}

void refresh(LayerState& state) {
    if (state.staging != nullptr) return;
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || !has_whole_byte_channels(*surface->format)) {
        state.canvas = canvas::Canvas{};
        return;
    }
    state.canvas = canvas_over(*surface);
}

void present(LayerState& state) {
    bool shown = true;
    if (state.staging != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(state.window);
        shown = surface != nullptr && SDL_BlitSurface(state.staging, nullptr, surface, nullptr) == 0;
    }
    shown = shown && SDL_UpdateWindowSurface(state.window) == 0;
    if (!shown && !state.present_failure_reported) {
        layer_log::line(layer_log::Level::warning, "a frame could not be shown: %s", SDL_GetError());
        state.present_failure_reported = true;
    }
}

void detach(LayerState& state) {
    if (state.staging != nullptr) SDL_FreeSurface(state.staging);
    state.staging = nullptr;
    state.canvas = canvas::Canvas{};
}

}  // namespace window_surface
