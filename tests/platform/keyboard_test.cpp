// The keys as the game sees them, fed with the library's key events made up by hand: held,
// pressed once, repeats ignored, short taps between two polls not lost, every held key let go
// at once, and codes outside the bound neither read nor written. The events go through the
// SDL2 layer's translation (sdl_keys.hpp), as the window's do, so that its reading of
// scancodes, repeats and modifiers is tested with them. The sources (keyboard, touch buttons,
// gamepads) that hold one key together are in key_sources_test.cpp.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "keyboard.hpp"
#include "raylib.h"
#include "sdl_keys.hpp"

namespace {

SDL_KeyboardEvent sdl_key_event(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.keysym.mod = modifiers;
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.repeat = repeat ? 1 : 0;
    event.keysym.scancode = scancode;
    return event;
}

keyboard::KeyEvent key_event(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
    return sdl_keys::key_event(sdl_key_event(scancode, down, repeat, modifiers));
}

struct Seen {
    bool down;
    bool pressed;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{down " << seen.down << ", pressed " << seen.pressed << "}";
}

Seen after_poll(keyboard::Keyboard& keys, int code) {
    keyboard::poll(keys);
    return {keyboard::is_down(keys, code), keyboard::is_pressed(keys, code)};
}

TEST(Keyboard, HeldKeyIsDownEveryFrameAndPressedOnlyInTheFirstEvenWithRepeats) {
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, true));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, true}));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, false}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, true, true));  // the system's repeat
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, false}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, false));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{false, false}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, true));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, true})) << "pressed again after a release";
}

TEST(Keyboard, TapBetweenTwoPollsCountsAsDownAndPressedForExactlyOneFrame) {
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_SPACE, true));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_SPACE, false));
    EXPECT_EQ(after_poll(keys, KEY_SPACE), (Seen{true, true}));
    EXPECT_EQ(after_poll(keys, KEY_SPACE), (Seen{false, false}));
}

TEST(Keyboard, StateChangesOnlyAtThePoll) {
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_P, true));
    EXPECT_FALSE(keyboard::is_down(keys, KEY_P)) << "the frame still sees the last poll";
    EXPECT_EQ(after_poll(keys, KEY_P), (Seen{true, true}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_P, false));
    EXPECT_TRUE(keyboard::is_down(keys, KEY_P));
    EXPECT_EQ(after_poll(keys, KEY_P), (Seen{false, false}));
}

TEST(Keyboard, PhysicalKeysMapToTheLayersCodes) {
    const std::pair<SDL_Scancode, int> named[] = {
        {SDL_SCANCODE_LEFT, KEY_LEFT},       {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_DOWN, KEY_DOWN},       {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_SPACE, KEY_SPACE},     {SDL_SCANCODE_P, KEY_P},
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},   {SDL_SCANCODE_F12, KEY_F12},
        {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL}, {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL},
        {SDL_SCANCODE_A, 65},                {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_0, 48},                {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_F1, 290},
    };
    for (const auto& [scancode, code] : named) EXPECT_EQ(sdl_keys::key_code_for(scancode), code) << scancode;
    EXPECT_EQ(sdl_keys::key_code_for(SDL_SCANCODE_VOLUMEUP), 0);
}

// The modifier state is the one each key event carries, the moment the key went down; what the
// poll sees of Ctrl itself does not count.
TEST(Keyboard, AKeyIsPressedWithControlOnlyWhenCtrlWasHeldAsItWentDown) {
    struct Case {
        const char* what;
        std::vector<keyboard::KeyEvent> events;
        bool with_control;
    };
    const Case cases[] = {
        {"Ctrl down, F12 down, Ctrl up, all before one poll",
         {key_event(SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL), key_event(SDL_SCANCODE_F12, true, false, KMOD_LCTRL),
          key_event(SDL_SCANCODE_LCTRL, false)},
         true},
        {"right Ctrl", {key_event(SDL_SCANCODE_F12, true, false, KMOD_RCTRL)}, true},
        {"Ctrl tapped just before F12", {key_event(SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL),
          key_event(SDL_SCANCODE_LCTRL, false), key_event(SDL_SCANCODE_F12, true)},
         false},
        {"Ctrl pressed just after F12",
         {key_event(SDL_SCANCODE_F12, true), key_event(SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL)}, false},
        {"Shift is not Ctrl", {key_event(SDL_SCANCODE_F12, true, false, KMOD_LSHIFT)}, false},
    };
    for (const Case& c : cases) {
        keyboard::Keyboard keys;
        for (const keyboard::KeyEvent& event : c.events) keyboard::apply_key_event(keys, event);
        keyboard::poll(keys);
        EXPECT_TRUE(keyboard::is_pressed(keys, KEY_F12)) << c.what;
        EXPECT_EQ(keyboard::is_pressed_with_control(keys, KEY_F12), c.with_control) << c.what;
        EXPECT_EQ(keyboard::capture_asked(keys),
                  c.with_control ? keyboard::CaptureAsked::recording : keyboard::CaptureAsked::screenshot)
            << c.what;
        keyboard::poll(keys);
        EXPECT_FALSE(keyboard::is_pressed_with_control(keys, KEY_F12)) << c.what << ": for one frame only";
        EXPECT_EQ(keyboard::capture_asked(keys), keyboard::CaptureAsked::nothing) << c.what << ": for one frame only";
    }
}

// As when the keyboard goes to another window: what is held comes up at the next poll, and a
// tap since the last poll still counts once.
TEST(Keyboard, ReleasingAllLetsEveryHeldKeyGoButKeepsATapSinceTheLastPoll) {
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, true));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_DOWN, true));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, true}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_SPACE, true));
    keyboard::release_source(keys, keyboard::KEYBOARD_SOURCE);
    EXPECT_EQ(after_poll(keys, KEY_SPACE), (Seen{true, true})) << "pressed after the last poll";
    EXPECT_FALSE(keyboard::is_down(keys, KEY_LEFT));
    EXPECT_FALSE(keyboard::is_down(keys, KEY_DOWN));
    EXPECT_EQ(after_poll(keys, KEY_SPACE), (Seen{false, false}));
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_LEFT, true));
    EXPECT_EQ(after_poll(keys, KEY_LEFT), (Seen{true, true})) << "pressed anew after it was let go";
}

TEST(Keyboard, KeysWithoutACodeAndCodesOutOfRangeAreNeverDown) {
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, key_event(SDL_SCANCODE_VOLUMEUP, true));
    keyboard::poll(keys);
    for (const int code : {0, -1, keyboard::KEY_CODE_LIMIT, 100000}) {
        EXPECT_FALSE(keyboard::is_down(keys, code)) << code;
        EXPECT_FALSE(keyboard::is_pressed(keys, code)) << code;
    }
}

// The key state lies between other memory: its arrays one after another, and whatever follows
// it. Every answer of it and of what follows is set, so that a bound check off by one, which
// would read the next array's first entry or the byte after the last, answers true where it
// must answer false; within the bounds every code answers true.
struct KeysAmidOtherMemory {
    keyboard::Keyboard keys;
    std::array<bool, 16> after{};
};

KeysAmidOtherMemory every_answer_set() {
    KeysAmidOtherMemory memory;
    memory.keys.held_by.fill(static_cast<keyboard::Holders>(~0U));
    for (auto* answers : {&memory.keys.went_down, &memory.keys.down_this_frame,
                          &memory.keys.pressed_this_frame, &memory.keys.went_down_with_control,
                          &memory.keys.pressed_with_control_this_frame}) {
        answers->fill(true);
    }
    memory.after.fill(true);
    return memory;
}

TEST(Keyboard, EveryQueryAnswersWithinTheCodesBoundAndNothingOutsideIt) {
    using Query = bool (*)(const keyboard::Keyboard&, int);
    const std::pair<const char*, Query> queries[] = {{"is_down", keyboard::is_down},
                                                     {"is_pressed", keyboard::is_pressed},
                                                     {"is_pressed_with_control", keyboard::is_pressed_with_control}};
    const std::pair<int, bool> codes[] = {{1, true},
                                          {keyboard::KEY_CODE_LIMIT - 1, true},
                                          {keyboard::KEY_CODE_LIMIT, false},
                                          {keyboard::KEY_CODE_LIMIT + 1, false},
                                          {0, false},
                                          {-1, false},
                                          {-keyboard::KEY_CODE_LIMIT, false}};
    const KeysAmidOtherMemory memory = every_answer_set();
    for (const auto& [name, query] : queries) {
        for (const auto& [code, answers] : codes) {
            EXPECT_EQ(query(memory.keys, code), answers) << name << "(" << code << ")";
        }
    }
}

// A key event with a code at or past the bound, or below 1, changes nothing, neither in the
// key state nor next to it; one at the last code is taken.
TEST(Keyboard, AnEventOutsideTheCodesBoundChangesNothing) {
    for (const int code : {keyboard::KEY_CODE_LIMIT, keyboard::KEY_CODE_LIMIT + 1, 0, -1}) {
        for (const bool down : {true, false}) {
            // All clear for a key going down, all set for one coming up: a write shows either way.
            KeysAmidOtherMemory memory = down ? KeysAmidOtherMemory{} : every_answer_set();
            const KeysAmidOtherMemory before = memory;
            keyboard::apply_key_event(memory.keys, {code, down, false, true});
            EXPECT_EQ(std::memcmp(&memory, &before, sizeof memory), 0) << "code " << code << (down ? " down" : " up");
        }
    }
    keyboard::Keyboard keys;
    keyboard::apply_key_event(keys, {keyboard::KEY_CODE_LIMIT - 1, true, false, true});
    keyboard::poll(keys);
    EXPECT_TRUE(keyboard::is_pressed_with_control(keys, keyboard::KEY_CODE_LIMIT - 1));
}

}  // namespace
