#include "web_keys.hpp"

#include <array>
#include <string>

#include "raylib.h"

extern "C" {
void plonko_keys_name(const char* code, int key_code, int kept_from_page);
void plonko_keys_listen();
int plonko_keys_take(int* events, int capacity);
}

namespace web_keys {
namespace {

struct KeyName {
    const char* code;  // KeyboardEvent.code
    int key_code;
    bool kept_from_page;  // its default action (a scroll, the browser's own tools) is not taken
};

// The header's keys and, besides them, letters, digits and F1 to F12 with their conventional
// codes (P and F12 come from those ranges), as on the desktop; every other key has no code.
constexpr std::array<KeyName, 8> NAMED_KEYS{{
    {"Space", KEY_SPACE, true},
    {"Escape", KEY_ESCAPE, false},
    {"ArrowRight", KEY_RIGHT, true},
    {"ArrowLeft", KEY_LEFT, true},
    {"ArrowDown", KEY_DOWN, true},
    {"ArrowUp", KEY_UP, true},
    {"ControlLeft", KEY_LEFT_CONTROL, false},
    {"ControlRight", KEY_RIGHT_CONTROL, false},
}};

// How the page hands over a noted event: five numbers. The page names the sources by the
// numbers of keyboard.hpp: the keyboard, the touch buttons (touch_controls.js) and the gamepads.
enum EventKind { KEY_UP_EVENT = 0, KEY_DOWN_EVENT = 1, SOURCE_LET_GO = 2 };
constexpr int NUMBERS_PER_EVENT = 5;  // the kind, the key's code, a repeat, Ctrl held, the source
constexpr int EVENTS_AT_ONCE = 64;

void name_ranges() {
    for (int letter = 0; letter < 26; ++letter) {
        const std::string code = std::string("Key") + static_cast<char>('A' + letter);
        plonko_keys_name(code.c_str(), keyboard::KEY_CODE_A + letter, 0);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string code = std::string("Digit") + static_cast<char>('0' + digit);
        plonko_keys_name(code.c_str(), keyboard::KEY_CODE_ZERO + digit, 0);
    }
    for (int number = 1; number <= keyboard::FUNCTION_KEY_COUNT; ++number) {
        const std::string code = "F" + std::to_string(number);
        // F12 is the screenshot key, which browsers would keep for their own tools.
        plonko_keys_name(code.c_str(), keyboard::KEY_CODE_F1 + number - 1, number == keyboard::FUNCTION_KEY_COUNT ? 1 : 0);
    }
}

void apply(keyboard::Keyboard& keys, const int* event) {
    if (event[0] == SOURCE_LET_GO) {
        keyboard::release_source(keys, event[4]);
        return;
    }
    keyboard::apply_key_event(keys, {.key_code = event[1],
                                     .down = event[0] == KEY_DOWN_EVENT,
                                     .repeat = event[2] != 0,
                                     .control_held = event[3] != 0,
                                     .source = event[4]});
}

}  // namespace

void listen() {
    for (const KeyName& name : NAMED_KEYS) plonko_keys_name(name.code, name.key_code, name.kept_from_page ? 1 : 0);
    name_ranges();
    plonko_keys_listen();
}

void take_keys(keyboard::Keyboard& keys) {
    std::array<int, EVENTS_AT_ONCE * NUMBERS_PER_EVENT> events{};
    int taken = 0;
    do {
        taken = plonko_keys_take(events.data(), EVENTS_AT_ONCE);
        for (int event = 0; event < taken; ++event) apply(keys, events.data() + event * NUMBERS_PER_EVENT);
    } while (taken == EVENTS_AT_ONCE);
}

}  // namespace web_keys
