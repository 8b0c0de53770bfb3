// The gamepads on Windows, through XInput: its four controller slots, each a source of keys of
// its own (core/gamepad.hpp), with the same buttons as on the desktop and in the page. XInput
// tells of no change by itself: a slot with a controller in it is read once a frame, and the
// empty ones only when a new controller may have come, since reading an empty slot is slow on
// Windows: every SEARCH_PERIOD, and at once after the system says that its devices changed
// (WM_DEVICECHANGE). A controller that goes lets go of its own keys only. While the window does
// not have the keyboard no slot is read at all, and the controllers let go of their keys, as
// the keyboard's are let go: a button still held when the window has it again is pressed anew.
#pragma once

#include "windows_api.hpp"

#include <xinput.h>

#include <array>
#include <cstdint>

#include "gamepad.hpp"
#include "keyboard.hpp"

namespace xinput_gamepads {

// XInputGetState's own shape: ERROR_SUCCESS with the slot's state, or ERROR_DEVICE_NOT_CONNECTED.
using ReadSlot = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

// How often the empty slots are read while no device change was told of.
inline constexpr std::int64_t SEARCH_PERIOD_NANOSECONDS = 2'000'000'000;

inline constexpr int SLOT_COUNT = XUSER_MAX_COUNT;
static_assert(SLOT_COUNT <= keyboard::GAMEPAD_SOURCE_COUNT, "a source for each slot");

struct Slot {
    bool connected = false;
    gamepad::State state;  // as the keys hold it
};

struct Gamepads {
    ReadSlot read = nullptr;  // null: this system has no XInput, and the game goes on without it
    std::array<Slot, SLOT_COUNT> slots{};
    bool search_due = true;       // the empty slots are read at the next poll
    std::int64_t next_search = 0;  // on the clock of the polls
    bool let_go = true;            // the keys are let go while the window is away
};

// A controller's buttons and left stick as the layer's gamepads know them.
gamepad::State state_of(const XINPUT_GAMEPAD& pad);

// Reads the slots that are due at this moment (nanoseconds on any steady clock) and feeds what
// changed into the keys, while the window has the keyboard; once it has lost it, every
// controller lets go of its keys, and nothing is read until it has it again.
void poll(Gamepads& pads, keyboard::Keyboard& keys, std::int64_t now, bool window_has_keyboard);

// The system's devices changed: the empty slots are read at the next poll.
void devices_changed(Gamepads& pads);

}  // namespace xinput_gamepads
