#include "texture_handover.hpp"

#include <SDL.h>

#include "wayland_window.hpp"

namespace texture_handover {

Need need() {
    if (wayland_window::in_use()) return Need::no_pixels_of_its_own;
    // The window opens on the first display; all of an X screen's displays have its format. The
    // library names none for 30 bits a pixel.
    SDL_DisplayMode screen{};
    if (SDL_GetCurrentDisplayMode(0, &screen) == 0 && screen.format == SDL_PIXELFORMAT_UNKNOWN) {
        return Need::no_known_format;
    }
    return Need::none;
}

Uint32 prepare(Need need) {
    if (need == Need::none) return 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    // On a Wayland output of a higher scale the texture is stretched over the window's device
    // pixels: each game pixel a square of them, never smoothed, whatever the environment asks.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
    return SDL_WINDOW_OPENGL;
}

std::string handover(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string display = std::string{"the "} + (driver != nullptr ? driver : "current") + " display";
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        return "the rows that changed sent to " + display;
    }
    // The library uploads the whole frame whatever rows are named to it.
    return std::string{"a frame with rows that changed uploaded whole to a texture of the library's "} + info.name +
           " renderer and handed to " + display;
}

}  // namespace texture_handover
