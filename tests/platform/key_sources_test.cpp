// One key held by several sources at once (the keyboard, the page's touch buttons, gamepads):
// a table of orders of downs, ups and sources gone, each with what every frame sees of the key.
// A source letting go never lets go of another's hold, and a key already held by one source is
// not pressed again when another takes it too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard.hpp"
#include "raylib.h"

namespace {

constexpr int KEYS = keyboard::KEYBOARD_SOURCE;
constexpr int TOUCH = keyboard::TOUCH_SOURCE;
constexpr int PAD = keyboard::FIRST_GAMEPAD_SOURCE;
constexpr int LAST_PAD = keyboard::SOURCE_LIMIT - 1;

// One step: a source's key going down or up, the source gone, or a poll (a frame begins).
struct Step {
    enum Kind { down, up, gone, frame } kind;
    int source = KEYS;
};
constexpr Step down(int source) { return {Step::down, source}; }
constexpr Step up(int source) { return {Step::up, source}; }
constexpr Step gone(int source) { return {Step::gone, source}; }
constexpr Step FRAME{Step::frame};

// What a frame sees of the key, as "D" (down), "P" (down and pressed) or "-" (up), one a frame.
std::string frames_seen(const std::vector<Step>& steps) {
    keyboard::Keyboard keys;
    std::string seen;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::down:
            case Step::up:
                keyboard::apply_key_event(keys, {.key_code = KEY_DOWN, .down = step.kind == Step::down, .source = step.source});
                break;
            case Step::gone: keyboard::release_source(keys, step.source); break;
            case Step::frame:
                keyboard::poll(keys);
                seen += keyboard::is_pressed(keys, KEY_DOWN) ? 'P' : keyboard::is_down(keys, KEY_DOWN) ? 'D' : '-';
                break;
        }
    }
    return seen;
}

TEST(KeySources, EachSourceHoldsItsOwnKeysAndTheKeyIsDownWhileAnyHoldsIt) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* seen;
    };
    const Case cases[] = {
        {"one source: held, let go", {down(KEYS), FRAME, FRAME, up(KEYS), FRAME}, "PD-"},
        {"a key held, a touch tap on the same key: the key stays down",
         {down(KEYS), FRAME, down(TOUCH), up(TOUCH), FRAME, FRAME, up(KEYS), FRAME}, "PDD-"},
        {"a touch held, a keystroke on the same key: the touch stays down",
         {down(TOUCH), FRAME, down(KEYS), FRAME, up(KEYS), FRAME, FRAME, up(TOUCH), FRAME}, "PDDD-"},
        {"the second source's down is no new press", {down(KEYS), FRAME, down(PAD), FRAME, up(KEYS), FRAME}, "PDD"},
        {"down while either holds it, up once both let go",
         {down(KEYS), down(TOUCH), FRAME, up(TOUCH), FRAME, down(TOUCH), up(KEYS), FRAME, up(TOUCH), FRAME},
         "PDD-"},
        {"three sources, let go in another order than taken",
         {down(PAD), FRAME, down(KEYS), down(TOUCH), FRAME, up(PAD), FRAME, up(KEYS), FRAME, up(TOUCH), FRAME, FRAME},
         "PDDD--"},
        {"a source gone while another holds: the other's hold stays",
         {down(KEYS), down(PAD), FRAME, gone(PAD), FRAME, FRAME, up(KEYS), FRAME}, "PDD-"},
        {"the keyboard gone while a gamepad holds", {down(PAD), FRAME, down(KEYS), gone(KEYS), FRAME, up(PAD), FRAME},
         "PD-"},
        {"the only source gone: up at the next frame", {down(PAD), FRAME, gone(PAD), FRAME}, "P-"},
        {"a source gone that holds nothing changes nothing", {down(KEYS), FRAME, gone(TOUCH), gone(PAD), FRAME}, "PD"},
        {"two gamepads are two sources", {down(PAD), down(PAD + 1), FRAME, up(PAD), FRAME, up(PAD + 1), FRAME}, "PD-"},
        {"the last gamepad's source", {down(LAST_PAD), FRAME, down(KEYS), up(LAST_PAD), FRAME, up(KEYS), FRAME}, "PD-"},
        {"a source's up for a key it never held lets no one's go", {down(KEYS), FRAME, up(TOUCH), FRAME}, "PD"},
        {"let go by all, then taken again in one frame: pressed anew",
         {down(KEYS), FRAME, up(KEYS), down(TOUCH), FRAME, FRAME}, "PPD"},
        {"a tap in one source while no other holds: pressed for one frame",
         {down(TOUCH), up(TOUCH), FRAME, FRAME}, "P-"},
        {"a tap by one source and a hold by another begun in the same frame",
         {down(TOUCH), up(TOUCH), down(KEYS), FRAME, FRAME}, "PD"},
        {"a source out of bounds holds nothing",
         {down(keyboard::SOURCE_LIMIT), down(-1), FRAME, down(KEYS), FRAME, up(KEYS), up(keyboard::SOURCE_LIMIT), FRAME},
         "-P-"},
    };
    for (const Case& c : cases) EXPECT_EQ(frames_seen(c.steps), c.seen) << c.what;
}

// The keyboard's own keys are let go with it, Ctrl's chords and all, while the others' stay.
TEST(KeySources, ASourceGoneLetsGoOfEveryKeyItHoldsAndOfNoOneElses) {
    keyboard::Keyboard keys;
    for (const int code : {KEY_LEFT, KEY_DOWN, KEY_SPACE}) keyboard::apply_key_event(keys, {.key_code = code, .down = true});
    keyboard::apply_key_event(keys, {.key_code = KEY_LEFT, .down = true, .source = PAD});
    keyboard::apply_key_event(keys, {.key_code = KEY_UP, .down = true, .source = TOUCH});
    keyboard::poll(keys);
    keyboard::release_source(keys, KEYS);
    keyboard::poll(keys);
    EXPECT_TRUE(keyboard::is_down(keys, KEY_LEFT));
    EXPECT_TRUE(keyboard::is_down(keys, KEY_UP));
    EXPECT_FALSE(keyboard::is_down(keys, KEY_DOWN));
    EXPECT_FALSE(keyboard::is_down(keys, KEY_SPACE));
    keyboard::release_source(keys, keyboard::SOURCE_LIMIT);  // no such source: nothing changes
    keyboard::release_source(keys, -1);
    keyboard::poll(keys);
    EXPECT_TRUE(keyboard::is_down(keys, KEY_LEFT));
    EXPECT_TRUE(keyboard::is_down(keys, KEY_UP));
}

}  // namespace
