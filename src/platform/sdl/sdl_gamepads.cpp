/*
 * Turns the library's controller events into changes of the keyboard's keys, with a gamepad's
 * place in the array deciding which source its keys belong to. Button events change the keys at
 * once, while stick events are only stored in the pad until settle_sticks passes them on, so that
 * must run after a frame's events have been taken. Each pad's state records what its keys were
 * last told, and every change is worked out against it.
 */
#include "sdl_gamepads.hpp"

#include <SDL.h>

#include <cstddef>

namespace sdl_gamepads {
namespace {

struct ButtonName {
    SDL_GameControllerButton library;
    gamepad::Button button;
};

// In the library's standard layout, "A" is the south face button and "B" the east one,
// whatever the gamepad prints on them.
constexpr std::array<ButtonName, gamepad::BUTTON_COUNT> BUTTONS{{
    {SDL_CONTROLLER_BUTTON_A, gamepad::Button::south},
    {SDL_CONTROLLER_BUTTON_B, gamepad::Button::east},
    {SDL_CONTROLLER_BUTTON_START, gamepad::Button::start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, gamepad::Button::pad_up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, gamepad::Button::pad_down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, gamepad::Button::pad_left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, gamepad::Button::pad_right},
}};


// Leaves in place the index of the match, which callers turn into the key source, or the array's
// size when there is none. Free places are skipped by their null controller, because their id of
// -1 is also what the library returns for an unknown device.
Plugged* find(Gamepads& pads, SDL_JoystickID id, std::size_t& place) {
    for (place = 0; place < pads.plugged.size(); ++place) {
        if (pads.plugged[place].controller != nullptr && pads.plugged[place].id == id) return &pads.plugged[place];
    }
    return nullptr;
}

// The gamepad's buttons and stick as they are now: the library tells only of their changes.
gamepad::State current_state(SDL_GameController* controller) {
    gamepad::State state;
    for (const ButtonName& name : BUTTONS) {
        gamepad::button(state, name.button) = SDL_GameControllerGetButton(controller, name.library) != 0;
    }
    state.stick_x = gamepad::stick_travel(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    state.stick_y = gamepad::stick_travel(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    return state;
}

// A gamepad plugged in with a button held holds its key from then on.
void plug_in(Gamepads& pads, keyboard::Keyboard& keys, int device_index) {
    std::size_t place = 0;
    if (find(pads, SDL_JoystickGetDeviceInstanceID(device_index), place) != nullptr) return;  // told twice
    for (place = 0; place < pads.plugged.size(); ++place) {
        if (pads.plugged[place].controller == nullptr) break;
    }
    if (place == pads.plugged.size()) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    const gamepad::State now = current_state(controller);
    // The stick goes in twice, as the state and as the latest position: with the latter left at
    // zero, the next settle_sticks would let go of a stick already held over.
    pads.plugged[place] = {controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), now,
                           now.stick_x, now.stick_y};
    // Compared with an empty state, whatever is held now counts as newly pressed.
    gamepad::change(keys, gamepad::source_of(place), gamepad::State{}, pads.plugged[place].state);
}

// The keys are let go while the place still belongs to this gamepad; once reset, the next one
// plugged in can take it.
void unplug(Gamepads& pads, keyboard::Keyboard& keys, std::size_t place) {
    keyboard::release_source(keys, gamepad::source_of(place));
    SDL_GameControllerClose(pads.plugged[place].controller);
    pads.plugged[place] = Plugged{};
}

// Keeps the new position aside without touching the state or the keys. Axes other than the left
// stick's are ignored.
void move_stick(Plugged& pad, const SDL_ControllerAxisEvent& event) {
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stick_x = gamepad::stick_travel(event.value);
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stick_y = gamepad::stick_travel(event.value);
}

// The state changed by a button's event; false for a button the game does not use.
bool changed(gamepad::State& state, const SDL_Event& event) {
    for (const ButtonName& name : BUTTONS) {
        if (name.library != event.cbutton.button) continue;
        gamepad::button(state, name.button) = event.type == SDL_CONTROLLERBUTTONDOWN;
        return true;
    }
    return false;
}

}  // namespace

bool start() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

bool take_event(Gamepads& pads, keyboard::Keyboard& keys, const SDL_Event& event) {
    std::size_t place = 0;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, good only for opening; in the other controller events
            // it is the instance id that find compares.
            plug_in(pads, keys, event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (find(pads, event.cdevice.which, place) != nullptr) unplug(pads, keys, place);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Plugged* pad = find(pads, event.caxis.which, place)) move_stick(*pad, event.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Plugged* pad = find(pads, event.cbutton.which, place);
            if (pad == nullptr) return true;
            // Copied first, since changed writes into the pad's own state and the keys need both
            // sides of the change.
            const gamepad::State before = pad->state;
            if (changed(pad->state, event)) gamepad::change(keys, gamepad::source_of(place), before, pad->state);
            return true;
        }
        default:
            return false;
    }
}

void settle_sticks(Gamepads& pads, keyboard::Keyboard& keys) {
    for (std::size_t place = 0; place < pads.plugged.size(); ++place) {
        Plugged& pad = pads.plugged[place];
        if (pad.controller == nullptr) continue;
        const gamepad::State before = pad.state;
        pad.state.stick_x = pad.stick_x;
        pad.state.stick_y = pad.stick_y;
        gamepad::change(keys, gamepad::source_of(place), before, pad.state);
    }
}

// The stored stick positions are cleared with the state, or the next settle_sticks would press
// their keys again. The controllers stay open, and a stick counts again from its next axis event.
void let_go_all(Gamepads& pads, keyboard::Keyboard& keys) {
    for (std::size_t place = 0; place < pads.plugged.size(); ++place) {
        keyboard::release_source(keys, gamepad::source_of(place));
        pads.plugged[place].state = gamepad::State{};
        pads.plugged[place].stick_x = pads.plugged[place].stick_y = 0.0f;
    }
}

// Lets go of no keys, unlike unplug. Resetting each place makes a second call harmless.
void close_all(Gamepads& pads) {
    for (Plugged& pad : pads.plugged) {
        if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
        pad = Plugged{};
    }
}

}  // namespace sdl_gamepads
