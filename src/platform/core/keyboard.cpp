/*
 * Events set and clear one bit per source in held_by, and a key that goes from no holder to one is
 * latched in went_down. poll turns both into the per-frame arrays, which are all that the queries
 * read, and clears the latches. An event therefore shows in no query until the next poll.
 */
#include "keyboard.hpp"

#include <cstddef>

#include "raylib.h"

namespace keyboard {

namespace {

bool is_source(int source) { return source >= 0 && source < SOURCE_LIMIT; }

// Callers check is_source first, so the shift stays within the 16 bits of Holders.
Holders bit_of(int source) { return static_cast<Holders>(1U << static_cast<unsigned>(source)); }

}  // namespace

void apply_key_event(Keyboard& keys, const KeyEvent& event) {
    if (event.repeat || !is_source(event.source)) return;
    const int code = event.key_code;
    if (code <= 0 || code >= KEY_CODE_LIMIT) return;
    const auto index = static_cast<std::size_t>(code);
    Holders& holders = keys.held_by[index];
    if (event.down) {
        // Another source's hold already made it down: this one only holds it too.
        if (holders == 0) {
            keys.went_down[index] = true;
            // The latch is only set here, so a second press without Ctrl before the poll does not
            // undo it.
            if (event.control_held) keys.went_down_with_control[index] = true;
        }
        holders = static_cast<Holders>(holders | bit_of(event.source));
    } else {
        // With the keyboard (bit 0) and touch (bit 1) both holding, holders is 3; the keyboard's
        // release leaves 2, and the key stays down. went_down is left alone, so a short tap
        // survives.
        holders = static_cast<Holders>(holders & ~bit_of(event.source));
    }
}

void release_source(Keyboard& keys, int source) {
    if (!is_source(source)) return;
    for (Holders& holders : keys.held_by) holders = static_cast<Holders>(holders & ~bit_of(source));
}

void poll(Keyboard& keys) {
    for (std::size_t index = 0; index < keys.held_by.size(); ++index) {
        keys.down_this_frame[index] = keys.held_by[index] != 0 || keys.went_down[index];
        keys.pressed_this_frame[index] = keys.went_down[index];
        keys.pressed_with_control_this_frame[index] = keys.went_down_with_control[index];
        keys.went_down[index] = false;
        keys.went_down_with_control[index] = false;
    }
}

bool is_down(const Keyboard& keys, int key_code) {
    if (key_code <= 0 || key_code >= KEY_CODE_LIMIT) return false;
    return keys.down_this_frame[static_cast<std::size_t>(key_code)];
}

bool is_pressed(const Keyboard& keys, int key_code) {
    if (key_code <= 0 || key_code >= KEY_CODE_LIMIT) return false;
    return keys.pressed_this_frame[static_cast<std::size_t>(key_code)];
}

bool is_pressed_with_control(const Keyboard& keys, int key_code) {
    if (key_code <= 0 || key_code >= KEY_CODE_LIMIT) return false;
    return keys.pressed_with_control_this_frame[static_cast<std::size_t>(key_code)];
}

CaptureAsked capture_asked(const Keyboard& keys) {
    if (!is_pressed(keys, KEY_F12)) return CaptureAsked::nothing;
    return is_pressed_with_control(keys, KEY_F12) ? CaptureAsked::recording : CaptureAsked::screenshot;
}

}  // namespace keyboard
