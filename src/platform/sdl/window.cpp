#include "window.hpp"

#include <SDL.h>

#include "display_loss.hpp"
#include "sdl_keys.hpp"

namespace window {
namespace {

// Events the game never reads are dropped at the source instead of queued every frame.
constexpr SDL_EventType IGNORED_EVENTS[] = {
    SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTINPUT, SDL_TEXTEDITING,
};

// True for the close button.
bool note_window_event(window_surface::Surface& surface, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return true;
        // The display keeps no copy of the window's pixels: once covered, unmapped or
        // minimised, the picture is gone until the layer sends it again.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            window_surface::picture_lost(surface);
            return false;
        default:
            return false;
    }
}

}  // namespace

// The library's high-density window: on Wayland it keeps the game's size while it has its
// output's scale of device pixels, over which the library stretches the frame's texture
// (texture_handover.hpp); an X11 window has no pixels but the screen's, and is made larger
// itself (resize).
bool create(Window& window, int width, int height, const char* title, Uint32 flags) {
    window.handle = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    return window.handle != nullptr;
}

void resize(Window& window, int width, int height) {
    SDL_SetWindowSize(window.handle, width, height);
    SDL_SetWindowPosition(window.handle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void leave_out_unread_events() {
    SDL_StopTextInput();
    for (const SDL_EventType ignored : IGNORED_EVENTS) SDL_EventState(ignored, SDL_IGNORE);
}

bool take_events(const Window& window, keyboard::Keyboard& keys, sdl_gamepads::Gamepads& pads,
                 window_surface::Surface& surface) {
    bool close_asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                keyboard::apply_key_event(keys, sdl_keys::key_event(event.key));
                break;
            case SDL_QUIT:
                // Also what the library makes of a broken connection to a Wayland compositor.
                display_loss::leave_if_connection_lost(window.handle);
                close_asked = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sdl_gamepads::let_go_all(pads, keys);
                if (note_window_event(surface, event.window)) close_asked = true;
                break;
            default:
                sdl_gamepads::take_event(pads, keys, event);
                break;
        }
    }
    sdl_gamepads::settle_sticks(pads, keys);
    return close_asked;
}

void destroy(Window& window) {
    if (window.handle != nullptr) SDL_DestroyWindow(window.handle);
    window.handle = nullptr;
}

}  // namespace window
