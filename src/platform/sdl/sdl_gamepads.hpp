// The gamepads on the desktop, through the library's game controllers and the mappings it
// ships: each one plugged in is opened as it comes, given a source of keys of its own
// (core/gamepad.hpp), and closed as it goes, letting go of its keys. None is opened while none
// is plugged in; beyond the sources there are, one more is left alone.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>

#include "gamepad.hpp"
#include "keyboard.hpp"

namespace sdl_gamepads {

struct Plugged {
    SDL_GameController* controller = nullptr;  // null: this source's place is free
    SDL_JoystickID id = -1;
    gamepad::State state;  // as the keys hold it
    float stick_x = 0.0f;  // the stick as the latest events left it
    float stick_y = 0.0f;
};

struct Gamepads {
    std::array<Plugged, keyboard::GAMEPAD_SOURCE_COUNT> plugged{};
};

// Starts the library's game controllers, which then tell of every gamepad plugged in; false
// when they cannot start (the game goes on with the keyboard).
bool start();

// Takes a game controller's event, if it is one: true then.
bool take_event(Gamepads& pads, keyboard::Keyboard& keys, const SDL_Event& event);

// The sticks where the events of the frame left them: the library tells of each axis on its
// own, and a push down and to the left would hold Left for a moment on the way.
void settle_sticks(Gamepads& pads, keyboard::Keyboard& keys);

// Every gamepad lets go of its keys, as the window loses the keyboard: the library tells the
// window nothing of its gamepads until it has it again, so a button let go meanwhile would stay
// held. A button still held then is pressed again to count.
void let_go_all(Gamepads& pads, keyboard::Keyboard& keys);

// Closes every gamepad.
void close_all(Gamepads& pads);

}  // namespace sdl_gamepads
