// One gamepad's buttons and stick as the keys they stand for, changed by hand: where two of its
// inputs hold the same key (the pad's left and the stick to the left, the pad's up and the south
// face button), the key stays held until both let go; the stick's dead zone and its stronger
// axis. The buttons one by one through the library's gamepads are in gamepad_test.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "gamepad.hpp"
#include "keyboard.hpp"
#include "raylib.h"

namespace {

constexpr int PAD = keyboard::FIRST_GAMEPAD_SOURCE;

gamepad::State with(gamepad::State state, gamepad::Button button, bool down) {
    gamepad::button(state, button) = down;
    return state;
}

gamepad::State stick(gamepad::State state, float x, float y) {
    state.stick_x = x;
    state.stick_y = y;
    return state;
}

TEST(GamepadKeys, AKeyHeldByTwoOfAGamepadsInputsStaysHeldUntilBothLetGo) {
    struct Case {
        const char* what;
        int key;
        std::vector<gamepad::State> states;  // one a frame, from none held
        std::vector<bool> down;              // the key, in each of those frames
    };
    const gamepad::State none;
    const gamepad::State pad_left = with(none, gamepad::Button::pad_left, true);
    const gamepad::State pad_up = with(none, gamepad::Button::pad_up, true);
    const Case cases[] = {
        {"the pad's left, then the stick too, then the pad let go", KEY_LEFT,
         {pad_left, stick(pad_left, -1.0f, 0.0f), stick(none, -1.0f, 0.0f), none}, {true, true, true, false}},
        {"the pad's up and the south face button", KEY_UP,
         {pad_up, with(pad_up, gamepad::Button::south, true), with(none, gamepad::Button::south, true), none},
         {true, true, true, false}},
        {"the stick at a third of its travel, and just short of it", KEY_RIGHT,
         {stick(none, gamepad::STICK_DEAD_ZONE, 0.0f), stick(none, gamepad::STICK_DEAD_ZONE - 0.01f, 0.0f)},
         {true, false}},
        {"the stick as far across as down: across", KEY_LEFT, {stick(none, -0.7f, 0.7f)}, {true}},
        {"the stick a little more down than across: down", KEY_DOWN, {stick(none, -0.69f, 0.7f)}, {true}},
        {"the stick up: nothing, not even Up", KEY_UP, {stick(none, 0.0f, -1.0f)}, {false}},
    };
    for (const Case& c : cases) {
        keyboard::Keyboard keys;
        gamepad::State before;
        for (std::size_t frame = 0; frame < c.states.size(); ++frame) {
            gamepad::change(keys, PAD, before, c.states[frame]);
            before = c.states[frame];
            keyboard::poll(keys);
            EXPECT_EQ(keyboard::is_down(keys, c.key), c.down[frame]) << c.what << ", frame " << frame;
        }
    }
}

}  // namespace
