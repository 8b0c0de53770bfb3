/*
 * Turns the page's gamepad readings into key changes, with one key source for each pad index. Each
 * take compares the fresh reading with the state kept in Gamepads by the call before, so the same
 * record must be passed every frame. A pad missing from the reading has its keys released.
 */
#include "web_gamepads.hpp"

#include <cstddef>

extern "C" {
void plonko_pads_listen();
int plonko_pads_read(int* pads, int capacity);
}

namespace web_gamepads {
namespace {

// How the page hands over a gamepad: its index, its buttons in gamepad::Button's order, and
// the left stick's two axes in thousandths.
constexpr int NUMBERS_PER_PAD = 3 + gamepad::BUTTON_COUNT;

gamepad::State state_of(const int* numbers) {
    gamepad::State state;
    for (std::size_t button = 0; button < state.buttons.size(); ++button) state.buttons[button] = numbers[1 + button] != 0;
    // The index sits at 0 and the buttons start at 1, so the two axes come after them; -500
    // thousandths becomes -0.5.
    state.stick_x = static_cast<float>(numbers[1 + gamepad::BUTTON_COUNT]) / 1000.0f;
    state.stick_y = static_cast<float>(numbers[2 + gamepad::BUTTON_COUNT]) / 1000.0f;
    return state;
}

}  // namespace

void listen() { plonko_pads_listen(); }

void take(Gamepads& pads, keyboard::Keyboard& keys) {
    std::array<int, keyboard::GAMEPAD_SOURCE_COUNT * NUMBERS_PER_PAD> numbers{};
    const int read = plonko_pads_read(numbers.data(), keyboard::GAMEPAD_SOURCE_COUNT);
    std::array<bool, keyboard::GAMEPAD_SOURCE_COUNT> seen{};
    for (int pad = 0; pad < read; ++pad) {
        const int* of_pad = numbers.data() + pad * NUMBERS_PER_PAD;
        const int index = of_pad[0];
        // An index without a key source is skipped, as it would reach outside states and seen.
        if (index < 0 || index >= keyboard::GAMEPAD_SOURCE_COUNT) continue;
        const auto place = static_cast<std::size_t>(index);
        const gamepad::State now = state_of(of_pad);
        gamepad::change(keys, gamepad::source_of(place), pads.states[place], now);
        pads.states[place] = now;
        seen[place] = true;
    }
    // Gone since the last frame: its keys let go.
    for (std::size_t place = 0; place < seen.size(); ++place) {
        if (pads.seen[place] && !seen[place]) {
            keyboard::release_source(keys, gamepad::source_of(place));
            // A pad that returns at this index is then compared with a fresh state, not its old
            // buttons.
            pads.states[place] = gamepad::State{};
        }
    }
    pads.seen = seen;
}

}  // namespace web_gamepads
