#include "page_captures.hpp"

#include "raylib.h"

extern "C" {
void plonko_captures_offer_buttons();
void plonko_capture_screenshot();
void plonko_capture_toggle_recording();
void plonko_capture_stop_recording();
}

namespace page_captures {

void offer_buttons() { plonko_captures_offer_buttons(); }

void handle_capture_keys(const keyboard::Keyboard& keys) {
    if (!keyboard::is_pressed(keys, KEY_F12)) return;
    if (keyboard::is_pressed_with_control(keys, KEY_F12)) {
        plonko_capture_toggle_recording();
    } else {
        plonko_capture_screenshot();
    }
}

void stop_recording() { plonko_capture_stop_recording(); }

}  // namespace page_captures
