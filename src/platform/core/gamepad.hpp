// A gamepad as the keys it stands for, the same on every platform: from the standard layout's
// buttons and left stick, each platform's reading of them (the desktop library's game
// controllers, the browser's standard mapping) comes here once a frame or at every change.
//   the directional pad, and the left stick past a third of its travel on its stronger axis:
//     Left, Right and Down as the arrow keys, held as they are held; Up on the pad turns, as
//     the Up key does, while the stick's up does nothing, so that a push never turns by accident;
//   the south face button turns; the east one drops, as Space does; Start pauses and resumes.
// Each gamepad is a source of keys of its own (keyboard.hpp): what it holds, it lets go of
// itself, and unplugged it lets go of all of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard.hpp"

namespace gamepad {

enum class Button { south, east, start, pad_up, pad_down, pad_left, pad_right };
inline constexpr int BUTTON_COUNT = 7;

// What a gamepad's buttons and left stick are doing; the stick from -1 (left, up) to 1 (right,
// down) on each axis.
struct State {
    std::array<bool, BUTTON_COUNT> buttons{};
    float stick_x = 0.0f;
    float stick_y = 0.0f;
};

inline bool& button(State& state, Button which) { return state.buttons[static_cast<std::size_t>(which)]; }

// The stick's travel, as a share of the whole, below which it stands for no key.
inline constexpr float STICK_DEAD_ZONE = 1.0f / 3.0f;

// A stick's axis read as a signed 16-bit number, as its travel from -1 to 1: its lowest reading
// is one further than its highest.
inline float stick_travel(std::int16_t reading) {
    const float travel = static_cast<float>(reading) / 32767.0f;
    return travel < -1.0f ? -1.0f : travel;
}

// The source of keys of the gamepad in the place (0 for the first), on every platform.
inline int source_of(std::size_t place) { return keyboard::FIRST_GAMEPAD_SOURCE + static_cast<int>(place); }

// Feeds the keys the source from the gamepad's state before to the one after: a key goes down
// when the new state holds it and the old did not, and up the other way round.
void change(keyboard::Keyboard& keys, int source, const State& before, const State& after);

}  // namespace gamepad
