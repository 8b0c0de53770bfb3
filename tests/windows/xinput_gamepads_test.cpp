// The controllers through XInput, read from made-up slots: each button and the stick as the keys
// they stand for (XInput reads the stick's up as positive), controllers plugged in and out in
// several orders, each slot its own source, the empty slots read only now and then, and nothing
// read while the window does not have the keyboard.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "raylib.h"
#include "xinput_gamepads.hpp"

namespace {

constexpr std::int64_t FRAME = 33'333'333;

// What the made-up slots hold: nothing (unplugged) or a controller's state; and how often each
// was read.
struct MadeUpSlots {
    std::array<bool, xinput_gamepads::SLOT_COUNT> connected{};
    std::array<XINPUT_GAMEPAD, xinput_gamepads::SLOT_COUNT> pads{};
    std::array<int, xinput_gamepads::SLOT_COUNT> reads{};
};
MadeUpSlots slots;

DWORD WINAPI read_made_up(DWORD slot, XINPUT_STATE* state) {
    ++slots.reads[slot];
    if (!slots.connected[slot]) return ERROR_DEVICE_NOT_CONNECTED;
    *state = XINPUT_STATE{};
    state->Gamepad = slots.pads[slot];
    return ERROR_SUCCESS;
}

XINPUT_GAMEPAD pad(WORD buttons, SHORT x = 0, SHORT y = 0) {
    XINPUT_GAMEPAD state{};
    state.wButtons = buttons;
    state.sThumbLX = x;
    state.sThumbLY = y;
    return state;
}

// The keys the game reads, as a frame sees them: a letter for each one down (L, R, D, U, S for
// Space, P), '-' for none.
std::string keys_down(const keyboard::Keyboard& keys) {
    std::string down;
    for (const auto& [code, letter] : std::array<std::pair<int, char>, 6>{
             {{KEY_LEFT, 'L'}, {KEY_RIGHT, 'R'}, {KEY_DOWN, 'D'}, {KEY_UP, 'U'}, {KEY_SPACE, 'S'}, {KEY_P, 'P'}}}) {
        if (keyboard::is_down(keys, code)) down += letter;
    }
    return down.empty() ? "-" : down;
}

class XInputGamepads : public ::testing::Test {
protected:
    XInputGamepads() {
        slots = MadeUpSlots{};
        pads.read = read_made_up;
    }

    // One frame: the slots read at the time given, then the frame's keys.
    std::string frame(std::int64_t at, bool window_has_keyboard = true) {
        xinput_gamepads::poll(pads, keys, at, window_has_keyboard);
        keyboard::poll(keys);
        return keys_down(keys);
    }

    xinput_gamepads::Gamepads pads;
    keyboard::Keyboard keys;
};

TEST_F(XInputGamepads, EachButtonAndTheStickAreTheirKeys) {
    struct Case {
        const char* what;
        XINPUT_GAMEPAD pad;
        const char* down;
    };
    const Case cases[] = {
        {"the pad's left", pad(XINPUT_GAMEPAD_DPAD_LEFT), "L"},
        {"the pad's right", pad(XINPUT_GAMEPAD_DPAD_RIGHT), "R"},
        {"the pad's down", pad(XINPUT_GAMEPAD_DPAD_DOWN), "D"},
        {"the pad's up turns", pad(XINPUT_GAMEPAD_DPAD_UP), "U"},
        {"A turns", pad(XINPUT_GAMEPAD_A), "U"},
        {"B drops", pad(XINPUT_GAMEPAD_B), "S"},
        {"Start pauses", pad(XINPUT_GAMEPAD_START), "P"},
        {"X, Y, Back and the shoulders do nothing",
         pad(XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_LEFT_SHOULDER), "-"},
        {"the stick fully left", pad(0, -32768, 0), "L"},
        {"the stick fully right", pad(0, 32767, 0), "R"},
        {"the stick pulled towards the player (negative) is down", pad(0, 0, -20000), "D"},
        {"the stick pushed away (positive) does nothing", pad(0, 0, 32767), "-"},
        {"the stick past a third of its travel", pad(0, 11000, 0), "R"},
        {"the stick short of a third", pad(0, 10000, -10000), "-"},
        {"the stronger axis only", pad(0, -12000, -30000), "D"},
    };
    for (const Case& c : cases) {
        slots = MadeUpSlots{};
        slots.connected[0] = true;
        slots.pads[0] = c.pad;
        pads = {.read = read_made_up};
        keys = {};
        EXPECT_EQ(frame(0), c.down) << c.what;
    }
}

// Plug and unplug orders over two slots and the keyboard: a letter per frame's keys down.
TEST_F(XInputGamepads, AControllerThatGoesLetsGoOfItsOwnKeysOnly) {
    const XINPUT_GAMEPAD left = pad(XINPUT_GAMEPAD_DPAD_LEFT);
    slots.connected = {true, true, false, false};
    slots.pads[0] = left;
    slots.pads[1] = left;
    EXPECT_EQ(frame(0), "L") << "two controllers holding Left";
    slots.connected[0] = false;
    EXPECT_EQ(frame(FRAME), "L") << "the first unplugged: the second still holds Left";
    slots.pads[1] = pad(0);
    EXPECT_EQ(frame(2 * FRAME), "-") << "the second let go";

    keyboard::apply_key_event(keys, {.key_code = KEY_LEFT, .down = true});
    slots.pads[1] = left;
    EXPECT_EQ(frame(3 * FRAME), "L");
    slots.connected[1] = false;
    EXPECT_EQ(frame(4 * FRAME), "L") << "the controller unplugged: the keyboard still holds Left";
    keyboard::apply_key_event(keys, {.key_code = KEY_LEFT, .down = false});
    EXPECT_EQ(frame(5 * FRAME), "-");
}

TEST_F(XInputGamepads, AControllerPluggedInHoldingAButtonPressesItsKey) {
    EXPECT_EQ(frame(0), "-");
    slots.connected[2] = true;
    slots.pads[2] = pad(XINPUT_GAMEPAD_START);
    xinput_gamepads::devices_changed(pads);
    xinput_gamepads::poll(pads, keys, FRAME, true);
    keyboard::poll(keys);
    EXPECT_TRUE(keyboard::is_pressed(keys, KEY_P)) << "the third slot's Start, held as it came";
}

// Reading an empty slot is slow on Windows: the empty ones are read at the first frame, then
// every search period or when the system's devices changed; a connected one every frame.
TEST_F(XInputGamepads, ReadsEmptySlotsOnlyNowAndThen) {
    slots.connected[1] = true;
    std::int64_t at = 0;
    for (int count = 0; count < 30; ++count, at += FRAME) frame(at);
    EXPECT_EQ(slots.reads[1], 30) << "the connected slot, every frame";
    EXPECT_EQ(slots.reads[0], 1) << "an empty slot, at the first frame only, within the search period";

    for (; at < xinput_gamepads::SEARCH_PERIOD_NANOSECONDS; at += FRAME) frame(at);
    frame(at);
    EXPECT_EQ(slots.reads[0], 2) << "once more after the search period";

    xinput_gamepads::devices_changed(pads);
    frame(at + FRAME);
    frame(at + 2 * FRAME);
    EXPECT_EQ(slots.reads[0], 3) << "once more after a device change, and only once";
}

TEST_F(XInputGamepads, NothingIsReadWhileTheWindowIsAway) {
    slots.connected[0] = true;
    slots.pads[0] = pad(XINPUT_GAMEPAD_DPAD_LEFT);
    EXPECT_EQ(frame(0), "L");
    keyboard::apply_key_event(keys, {.key_code = KEY_RIGHT, .down = true, .source = keyboard::KEYBOARD_SOURCE});
    EXPECT_EQ(frame(FRAME, false), "R") << "the window away: the controller's Left let go, not the keyboard's Right";
    const int reads = slots.reads[0];
    frame(10 * xinput_gamepads::SEARCH_PERIOD_NANOSECONDS, false);
    EXPECT_EQ(slots.reads[0], reads) << "read while the window was away";

    xinput_gamepads::poll(pads, keys, 11 * xinput_gamepads::SEARCH_PERIOD_NANOSECONDS, true);
    keyboard::poll(keys);
    EXPECT_TRUE(keyboard::is_pressed(keys, KEY_LEFT)) << "Left still held as the window came back is pressed anew";
}

TEST_F(XInputGamepads, ASystemWithoutXInputReadsNothing) {
    pads.read = nullptr;
    EXPECT_EQ(frame(0), "-");
}

}  // namespace
