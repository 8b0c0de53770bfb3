#include "touch_controls.hpp"

#include <array>

#include "raylib.h"

extern "C" {
void plonko_touch_button(const char* control, int key_code, int repeat_every_ms);
void plonko_touch_listen();
void plonko_touch_pace();
}

namespace touch_controls {
namespace {

struct TouchButton {
    const char* control;  // the button's data-control on the page
    int key_code;
    int repeat_every_ms;  // held on, it acts again this often; 0: once a touch
};

// Left and Right slow enough to stop on the column wanted; Down twice as fast, since a piece
// brought down has a whole well to cross.
constexpr std::array<TouchButton, 6> BUTTONS{{
    {"left", KEY_LEFT, 100},
    {"right", KEY_RIGHT, 100},
    {"down", KEY_DOWN, 50},
    {"turn", KEY_UP, 0},
    {"drop", KEY_SPACE, 0},
    {"pause", KEY_P, 0},
}};

}  // namespace

void listen() {
    for (const TouchButton& button : BUTTONS) plonko_touch_button(button.control, button.key_code, button.repeat_every_ms);
    plonko_touch_listen();
}

void pace_holds() { plonko_touch_pace(); }

}  // namespace touch_controls
