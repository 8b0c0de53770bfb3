#include "window_surface.hpp"

#include <SDL.h>

#include <cstring>

#include "layer_state.hpp"
#include "log_line.hpp"
#include "raylib.h"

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
    const char* driver = SDL_GetCurrentVideoDriver();
    if (has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas_over(*surface);
        log_line::write(log_line::Level::info,
                        "drawing path: frames drawn in software straight into the window's %s pixels, "
                        "copied to the %s display once a frame",
                        short_format_name(surface->format->format), driver != nullptr ? driver : "current");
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
                    "pixels and copied to the %s display once a frame",
                    short_format_name(surface->format->format), driver != nullptr ? driver : "current");
    return true;
}

void refresh(Surface& frame, SDL_Window* window) {
    if (frame.staging != nullptr) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || !has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas::Canvas{};
        return;
    }
    frame.canvas = canvas_over(*surface);
}

void present(Surface& frame, SDL_Window* window) {
    bool shown = true;
    if (frame.staging != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        shown = surface != nullptr && SDL_BlitSurface(frame.staging, nullptr, surface, nullptr) == 0;
    }
    shown = shown && SDL_UpdateWindowSurface(window) == 0;
    if (!shown && !frame.present_failure_reported) {
        log_line::write(log_line::Level::warning, "a frame could not be shown: %s", SDL_GetError());
        frame.present_failure_reported = true;
    }
}

void detach(Surface& frame) {
    if (frame.staging != nullptr) SDL_FreeSurface(frame.staging);
    frame.staging = nullptr;
    frame.canvas = canvas::Canvas{};
}

}  // namespace window_surface

void BeginDrawing(void) {
    LayerState& state = layer();
    if (window_open(state)) window_surface::refresh(state.surface, state.window.handle);
}

// The end of a frame: show it, poll input, act on the capture keys, wait out the rest of the
// frame time, and add the frame to a recording in progress.
void EndDrawing(void) {
    LayerState& state = layer();
    if (!window_open(state)) return;
    window_surface::present(state.surface, state.window.handle);
    if (keyboard::read_events(state.keys)) state.window.close_requested = true;
    window_captures::handle_capture_keys(state.captures, state.keys, state.surface.canvas);
    frame_clock::end_frame(state.clock);
    window_captures::record_frame(state.captures, state.surface.canvas, state.clock.last_frame_seconds);
}
