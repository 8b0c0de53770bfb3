#include "gamepad.hpp"

#include <cmath>
#include <cstddef>

#include "raylib.h"

namespace gamepad {
namespace {

// The keys a gamepad can hold, each with the buttons that hold it.
struct KeyOfButtons {
    int key_code;
    std::array<Button, 2> buttons;
    int button_count;
};

constexpr std::array<KeyOfButtons, 6> KEYS{{
    {KEY_LEFT, {Button::pad_left}, 1},
    {KEY_RIGHT, {Button::pad_right}, 1},
    {KEY_DOWN, {Button::pad_down}, 1},
    {KEY_UP, {Button::pad_up, Button::south}, 2},
    {KEY_SPACE, {Button::east}, 1},
    {KEY_P, {Button::start}, 1},
}};

// The arrow key the stick stands for: its stronger axis, past the dead zone; none for up.
int stick_key(const State& state) {
    const float across = std::fabs(state.stick_x);
    const float down = std::fabs(state.stick_y);
    if (across < STICK_DEAD_ZONE && down < STICK_DEAD_ZONE) return 0;
    if (across >= down) return state.stick_x < 0.0f ? KEY_LEFT : KEY_RIGHT;
    return state.stick_y > 0.0f ? KEY_DOWN : 0;
}

bool holds(const State& state, const KeyOfButtons& key) {
    for (int index = 0; index < key.button_count; ++index) {
        if (state.buttons[static_cast<std::size_t>(key.buttons[static_cast<std::size_t>(index)])]) return true;
    }
    return stick_key(state) == key.key_code;
}

}  // namespace

void change(keyboard::Keyboard& keys, int source, const State& before, const State& after) {
    for (const KeyOfButtons& key : KEYS) {
        const bool held_before = holds(before, key);
        const bool held_after = holds(after, key);
        if (held_before == held_after) continue;
        keyboard::apply_key_event(keys, {.key_code = key.key_code, .down = held_after, .source = source});
    }
}

}  // namespace gamepad
