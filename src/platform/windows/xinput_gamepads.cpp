#include "xinput_gamepads.hpp"

#include <cstddef>

namespace xinput_gamepads {
namespace {

struct ButtonBit {
    WORD bit;
    gamepad::Button button;
};

// XInput names the face buttons by the standard layout's places: A south, B east.
constexpr std::array<ButtonBit, gamepad::BUTTON_COUNT> BUTTONS{{
    {XINPUT_GAMEPAD_A, gamepad::Button::south},
    {XINPUT_GAMEPAD_B, gamepad::Button::east},
    {XINPUT_GAMEPAD_START, gamepad::Button::start},
    {XINPUT_GAMEPAD_DPAD_UP, gamepad::Button::pad_up},
    {XINPUT_GAMEPAD_DPAD_DOWN, gamepad::Button::pad_down},
    {XINPUT_GAMEPAD_DPAD_LEFT, gamepad::Button::pad_left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, gamepad::Button::pad_right},
}};


void read_slot(Gamepads& pads, keyboard::Keyboard& keys, std::size_t index) {
    Slot& slot = pads.slots[index];
    XINPUT_STATE reading{};
    if (pads.read(static_cast<DWORD>(index), &reading) != ERROR_SUCCESS) {
        if (slot.connected) keyboard::release_source(keys, gamepad::source_of(index));
        slot = Slot{};
        return;
    }
    // A controller plugged in with a button held holds its key from then on.
    const gamepad::State now = state_of(reading.Gamepad);
    gamepad::change(keys, gamepad::source_of(index), slot.state, now);
    slot = {.connected = true, .state = now};
}

// What a controller still holds comes up; it is pressed anew when read again.
void let_go_all(Gamepads& pads, keyboard::Keyboard& keys) {
    for (std::size_t index = 0; index < pads.slots.size(); ++index) {
        keyboard::release_source(keys, gamepad::source_of(index));
        pads.slots[index].state = gamepad::State{};
    }
}

}  // namespace

gamepad::State state_of(const XINPUT_GAMEPAD& pad) {
    gamepad::State state;
    for (const ButtonBit& name : BUTTONS) gamepad::button(state, name.button) = (pad.wButtons & name.bit) != 0;
    // XInput's stick reads up as positive; the layer's gamepads read down so.
    state.stick_x = gamepad::stick_travel(pad.sThumbLX);
    state.stick_y = -gamepad::stick_travel(pad.sThumbLY);
    return state;
}

void poll(Gamepads& pads, keyboard::Keyboard& keys, std::int64_t now, bool window_has_keyboard) {
    if (pads.read == nullptr) return;
    if (!window_has_keyboard) {
        if (!pads.let_go) let_go_all(pads, keys);
        pads.let_go = true;
        return;
    }
    pads.let_go = false;
    const bool searching = pads.search_due || now >= pads.next_search;
    if (searching) {
        pads.search_due = false;
        pads.next_search = now + SEARCH_PERIOD_NANOSECONDS;
    }
    for (std::size_t index = 0; index < pads.slots.size(); ++index) {
        if (pads.slots[index].connected || searching) read_slot(pads, keys, index);
    }
}

void devices_changed(Gamepads& pads) { pads.search_due = true; }

}  // namespace xinput_gamepads
