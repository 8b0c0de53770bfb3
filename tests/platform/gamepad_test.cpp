// Gamepads on the desktop, played through the layer's real window and its frames: a virtual
// gamepad of the library's own (its virtual joystick, with a game-controller mapping of the
// standard layout) plugged in and out while the window is open. Each button and the left stick
// are the keys they stand for; a gamepad unplugged lets go of its keys, and of no other
// source's; two gamepads are two sources.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>

#include "layer_window.hpp"
#include "raylib.h"

namespace {

using namespace layer_window;

// The keys a gamepad stands for.
constexpr std::array<int, 6> GAMEPAD_KEYS{KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP, KEY_SPACE, KEY_P};

int keys_down() {
    int down = 0;
    for (const int key : GAMEPAD_KEYS) down += IsKeyDown(key) ? 1 : 0;
    return down;
}

// A gamepad of the standard layout, plugged in on construction and unplugged at the end; its
// buttons numbered as the library's standard buttons, its axes as the standard axes.
class VirtualPad {
public:
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = 2;
        description.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        description.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&description);
        if (index < 0) return;
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const std::string mapping = std::string{guid} + "," + name +
                                    ",a:b0,b:b1,start:b6,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,";
        SDL_GameControllerAddMapping(mapping.c_str());
        joystick_ = SDL_JoystickOpen(index);
        // The window's frames take the news of it.
        for (int i = 0; i < 3; ++i) frame();
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    bool plugged() const { return joystick_ != nullptr; }

    void set(SDL_GameControllerButton button, bool down) const {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void stick(Sint16 x, Sint16 y) const {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y);
    }

    void unplug() {
        if (joystick_ == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
        }
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

// Two gamepads plugged in, the first holding Left on its pad.
#define PLUG_IN_TWO_THE_FIRST_HOLDING_LEFT(first, second)                     \
    OpenWindow window;                                                        \
    ASSERT_WINDOW_OPEN(window);                                               \
    VirtualPad first{"Plonko test pad"};                                      \
    VirtualPad second{"Plonko second test pad"};                              \
    ASSERT_PLUGGED(first);                                                    \
    ASSERT_PLUGGED(second);                                                   \
    first.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);                         \
    ASSERT_TRUE(frames_until([] { return IsKeyDown(KEY_LEFT); }))

// A few frames, for the gamepad's news to arrive had there been any.
void a_few_frames() {
    for (int i = 0; i < 5; ++i) frame();
}

#define ASSERT_PLUGGED(pad) \
    ASSERT_TRUE((pad).plugged()) << "no virtual gamepad: " << SDL_GetError()

TEST(LayerGamepads, EachButtonIsTheKeyItStandsForHeldAsItIsHeld) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    VirtualPad pad{"Plonko test pad"};
    ASSERT_PLUGGED(pad);
    const std::pair<SDL_GameControllerButton, int> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, KEY_UP},          {SDL_CONTROLLER_BUTTON_B, KEY_SPACE},
        {SDL_CONTROLLER_BUTTON_START, KEY_P},       {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT},
    };
    for (const auto& [button, key] : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
        pad.set(button, true);
        ASSERT_TRUE(frames_until([key = key] { return IsKeyPressed(key); })) << "never pressed";
        EXPECT_TRUE(IsKeyDown(key));
        EXPECT_EQ(keys_down(), 1) << "another key came with it";
        frame();
        EXPECT_TRUE(IsKeyDown(key)) << "held";
        EXPECT_FALSE(IsKeyPressed(key)) << "pressed in one frame only";
        pad.set(button, false);
        EXPECT_TRUE(frames_until([key = key] { return !IsKeyDown(key); })) << "never let go";
    }
    // Buttons that stand for no key.
    for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_BACK}) {
        pad.set(button, true);
        a_few_frames();
        EXPECT_EQ(keys_down(), 0) << SDL_GameControllerGetStringForButton(button);
        pad.set(button, false);
    }
}

// Past a third of its travel, on its stronger axis only; its up does nothing.
TEST(LayerGamepads, TheLeftStickIsLeftRightAndDownPastItsDeadZone) {
    OpenWindow window;
    ASSERT_WINDOW_OPEN(window);
    VirtualPad pad{"Plonko test pad"};
    ASSERT_PLUGGED(pad);
    struct Push {
        const char* what;
        Sint16 x;
        Sint16 y;
        int key;  // 0: none
    };
    const Push pushes[] = {
        {"all the way left", -32768, 0, KEY_LEFT},
        {"all the way right", 32767, 0, KEY_RIGHT},
        {"all the way down", 0, 32767, KEY_DOWN},
        {"down and a little left", -14000, 20000, KEY_DOWN},
        {"left and a little down", -20000, 14000, KEY_LEFT},
        {"just past a third to the right", 11500, 0, KEY_RIGHT},
        {"just short of a third to the left", -10500, 0, 0},
        {"all the way up", 0, -32768, 0},
        {"up and a little right", 14000, -20000, 0},
    };
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.what);
        pad.stick(push.x, push.y);
        if (push.key != 0) {
            ASSERT_TRUE(frames_until([&] { return IsKeyDown(push.key); })) << "never down";
            EXPECT_EQ(keys_down(), 1) << "another key came with it";
        } else {
            a_few_frames();
            EXPECT_EQ(keys_down(), 0);
        }
        pad.stick(0, 0);
        EXPECT_TRUE(frames_until([] { return keys_down() == 0; })) << "never let go";
    }
}

TEST(LayerGamepads, AGamepadUnpluggedLetsGoOfItsKeysAndOfNoOtherSources) {
    PLUG_IN_TWO_THE_FIRST_HOLDING_LEFT(first, second);
    first.unplug();
    EXPECT_TRUE(frames_until([] { return !IsKeyDown(KEY_LEFT); })) << "Left stayed held by a gamepad unplugged";

    // Held by the keyboard and by a gamepad: the gamepad unplugged, the keyboard still holds it.
    x_client().press("Down");
    second.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    second.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    ASSERT_TRUE(frames_until([] { return IsKeyDown(KEY_DOWN) && IsKeyDown(KEY_RIGHT); }));
    second.unplug();
    ASSERT_TRUE(frames_until([] { return !IsKeyDown(KEY_RIGHT); }));
    a_few_frames();
    EXPECT_TRUE(IsKeyDown(KEY_DOWN)) << "the keyboard's Down was let go with the gamepad";
    x_client().release("Down");
    EXPECT_TRUE(frames_until([] { return !IsKeyDown(KEY_DOWN); }));
}

TEST(LayerGamepads, TwoGamepadsAreTwoSources) {
    PLUG_IN_TWO_THE_FIRST_HOLDING_LEFT(first, second);
    second.stick(-32768, 0);
    a_few_frames();
    first.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    a_few_frames();
    EXPECT_TRUE(IsKeyDown(KEY_LEFT)) << "the second gamepad's stick still holds Left";
    second.stick(0, 0);
    EXPECT_TRUE(frames_until([] { return !IsKeyDown(KEY_LEFT); }));
}

}  // namespace
