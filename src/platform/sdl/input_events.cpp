/*
 * Drains SDL's queue into the record's keys and close flag, then tests Escape once those keys are
 * made.
 */
#include "input_events.hpp"

#include <SDL.h>

#include "raylib.h"

namespace input_events {

void poll(LayerState& state) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                keyboard::apply_key_event(state.keys, event.key);
                break;
            case SDL_QUIT:
                // Set here but never cleared, so a request outlasts the frame it came in.
                state.close_requested = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) state.close_requested = true;
                break;
            default:
                break;
        }
    }
    // Must follow the loop, so that every queued key event is applied first.
    keyboard::poll(state.keys);
    if (keyboard::is_pressed(state.keys, KEY_ESCAPE)) state.close_requested = true;
}

}  // namespace input_events
