/*
 * Rounds the running total rather than each frame, so a remainder, or what the 65535 cap cuts off,
 * goes into later delays.
 */
#include "gif_delay.hpp"

#include <algorithm>
#include <cmath>

namespace gif_delay {

int next_delay(Carry& carry, float seconds) {
    carry.exact_centiseconds += static_cast<double>(seconds) * 100.0;
    const auto due = static_cast<std::int64_t>(std::llround(carry.exact_centiseconds));
    const std::int64_t delay = std::clamp<std::int64_t>(due - carry.written_centiseconds, 0, 65535);
    carry.written_centiseconds += delay;
    return static_cast<int>(delay);
}

}  // namespace gif_delay
