// The gamepads in the browser, through the Gamepad API's standard mapping: each connected one a
// source of keys of its own (core/gamepad.hpp), by its index, read once a frame while one is
// connected; one that goes away lets go of its keys.
#pragma once

#include <array>

#include "gamepad.hpp"
#include "keyboard.hpp"

namespace web_gamepads {

struct Gamepads {
    std::array<bool, keyboard::GAMEPAD_SOURCE_COUNT> seen{};  // read in the last frame
    std::array<gamepad::State, keyboard::GAMEPAD_SOURCE_COUNT> states{};
};

// Starts listening for gamepads being connected.
void listen();

// Feeds the keys what the gamepads did since the last frame.
void take(Gamepads& pads, keyboard::Keyboard& keys);

}  // namespace web_gamepads
