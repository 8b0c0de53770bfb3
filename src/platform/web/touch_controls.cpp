#include "touch_controls.hpp"

#include <array>

#include "raylib.h"

extern "C" {
void plonko_touch_button(const char* control, int key_code, int held_on_repeats);
void plonko_touch_listen();
}

namespace touch_controls {
namespace {

struct TouchButton {
    const char* control;  // the button's data-control on the page
    int key_code;
    bool held_on_repeats;  // held on, it acts every frame, as its key held down
};

constexpr std::array<TouchButton, 6> BUTTONS{{
    {"left", KEY_LEFT, true},
    {"right", KEY_RIGHT, true},
    {"down", KEY_DOWN, true},
    {"turn", KEY_UP, false},
    {"drop", KEY_SPACE, false},
    {"pause", KEY_P, false},
}};

}  // namespace

void listen() {
    for (const TouchButton& button : BUTTONS) {
        plonko_touch_button(button.control, button.key_code, button.held_on_repeats ? 1 : 0);
    }
    plonko_touch_listen();
}

}  // namespace touch_controls
