#include "sdl_keys.hpp"

#include <array>

#include "raylib.h"

namespace sdl_keys {
namespace {

struct KeyName {
    SDL_Scancode scancode;
    int key_code;
};

// Keys are named by their place on the keyboard, not by the letter a layout prints on them.
// The header's keys and, besides them, letters, digits and F1 to F12 have their conventional
// codes (P and F12 come from those ranges); every other key has no code and is never down.
constexpr std::array<KeyName, 8> NAMED_KEYS{{
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL},
    {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL},
}};

bool in_range(SDL_Scancode scancode, SDL_Scancode first, SDL_Scancode last) {
    return scancode >= first && scancode <= last;
}

}  // namespace

int key_code_for(SDL_Scancode scancode) {
    if (in_range(scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z)) return keyboard::KEY_CODE_A + (scancode - SDL_SCANCODE_A);
    if (in_range(scancode, SDL_SCANCODE_1, SDL_SCANCODE_9)) return keyboard::KEY_CODE_ZERO + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return keyboard::KEY_CODE_ZERO;
    if (in_range(scancode, SDL_SCANCODE_F1, SDL_SCANCODE_F12)) return keyboard::KEY_CODE_F1 + (scancode - SDL_SCANCODE_F1);
    for (const KeyName& name : NAMED_KEYS) {
        if (name.scancode == scancode) return name.key_code;
    }
    return 0;
}

keyboard::KeyEvent key_event(const SDL_KeyboardEvent& event) {
    return {.key_code = key_code_for(event.keysym.scancode),
            .down = event.type == SDL_KEYDOWN,
            .repeat = event.repeat != 0,
            .control_held = (event.keysym.mod & KMOD_CTRL) != 0};
}

}  // namespace sdl_keys
