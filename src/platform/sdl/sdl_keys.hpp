// The library's key events in the keyboard's own terms (core/keyboard.hpp): which physical
// key, by the layer's code, went down or up, and whether Ctrl was held as it went down.
#pragma once

#include <SDL_events.h>

#include "keyboard.hpp"

namespace sdl_keys {

// The layer's code of a physical key, or 0 for a key the layer does not name.
int key_code_for(SDL_Scancode scancode);

// The key event of a key down or key up event of the library.
keyboard::KeyEvent key_event(const SDL_KeyboardEvent& event);

}  // namespace sdl_keys
