// The keys as the game sees them: the state of every key as of the last poll. Every source of
// keys (the keyboard, the page's touch buttons, each gamepad) holds its own: a key is down
// while any source holds it, and pressed in the frame in which it goes down from no source
// holding it, so that one source letting go never lets go of another's hold. Between two
// polls the layer notes every key that went down, so that a tap too short to be held at a
// poll still counts as down and as pressed for the one frame after it, and whether Ctrl was
// held at the very moment it went down, as the key event itself says: a chord typed quickly
// counts even when Ctrl is up again by the poll. The system's key repeat is ignored: a held
// key is pressed once. Each platform turns its own key events into the key events below, with
// the codes of the layer's header (sdl/sdl_keys.hpp, web/web_keys.hpp), once a frame.
#pragma once

#include <array>
#include <cstdint>

namespace keyboard {

// Key codes run below this bound (see the key codes of the layer's header).
inline constexpr int KEY_CODE_LIMIT = 512;

// The conventional codes of the ranges of keys that the header names only in part (P is a
// letter, F12 a function key): A to Z, 0 to 9 and F1 to F12 each run on from the first.
inline constexpr int KEY_CODE_A = 65;
inline constexpr int KEY_CODE_ZERO = 48;
inline constexpr int KEY_CODE_F1 = 290;
inline constexpr int FUNCTION_KEY_COUNT = 12;

// Where a key event comes from: the keyboard, the page's touch buttons, or a gamepad, each of
// which has a source of its own from the first gamepad's on, up to the bound.
inline constexpr int KEYBOARD_SOURCE = 0;
inline constexpr int TOUCH_SOURCE = 1;
inline constexpr int FIRST_GAMEPAD_SOURCE = 2;
inline constexpr int SOURCE_LIMIT = 16;
inline constexpr int GAMEPAD_SOURCE_COUNT = SOURCE_LIMIT - FIRST_GAMEPAD_SOURCE;

// A key going down or up, in the layer's own terms.
struct KeyEvent {
    int key_code = 0;           // the header's code of the key; 0 for a key the layer does not name
    bool down = false;          // went down, or else came up
    bool repeat = false;        // the system's key repeat of a key held down
    bool control_held = false;  // Ctrl was held as the key went down
    int source = KEYBOARD_SOURCE;
};

// One bit for each source that holds a key.
using Holders = std::uint16_t;
static_assert(SOURCE_LIMIT <= 16, "a bit for each source");

struct Keyboard {
    std::array<Holders, KEY_CODE_LIMIT> held_by{};        // as the latest events left it
    std::array<bool, KEY_CODE_LIMIT> went_down{};         // went down since the last poll
    std::array<bool, KEY_CODE_LIMIT> down_this_frame{};   // what IsKeyDown answers
    std::array<bool, KEY_CODE_LIMIT> pressed_this_frame{};  // what IsKeyPressed answers
    std::array<bool, KEY_CODE_LIMIT> went_down_with_control{};  // Ctrl held as it went down
    std::array<bool, KEY_CODE_LIMIT> pressed_with_control_this_frame{};
};

// Notes a key event; repeats, keys without a code and sources out of bounds are ignored.
void apply_key_event(Keyboard& keys, const KeyEvent& event);

// Every key the source holds comes up, as when the keyboard goes to another window or a
// gamepad is unplugged; what other sources hold stays down, and a tap since the last poll
// still counts once.
void release_source(Keyboard& keys, int source);

// Makes the noted events the state of the coming frame.
void poll(Keyboard& keys);

bool is_down(const Keyboard& keys, int key_code);
bool is_pressed(const Keyboard& keys, int key_code);

// Pressed in this frame while Ctrl was held, at the moment it went down.
bool is_pressed_with_control(const Keyboard& keys, int key_code);

// What the capture keys ask for in this frame, the same on every platform: F12 a screenshot,
// Ctrl+F12 to start or stop a recording.
enum class CaptureAsked { nothing, screenshot, recording };
CaptureAsked capture_asked(const Keyboard& keys);

}  // namespace keyboard
