// The page's clock and the frame's wait on it, the clock's hooks (core/platform_hooks.hpp).
// The page's clock is the browser's monotonic clock with the time the page was hidden taken
// out, and, once a page hidden with the game running is shown again, the time until the player
// goes on with a tap, a key or a gamepad's button: meanwhile the game does not run, and the
// frame that ends when it goes on lasts as an ordinary frame, so that gravity does not run on
// out of sight. Where the browser counts it in whole milliseconds, a frame that ends on the
// first reading past its deadline starts at that deadline. The wait gives the browser control until the deadline, so
// that it can paint, take the keys and sleep: a timer set as the frame began, then what is
// left, by a timer to the next millisecond or, where the clock reads fractions, a turn of the
// page's event loop at a time (frame_timer.js).
#include <cmath>

#include "platform_hooks.hpp"

extern "C" {
void plonko_page_clock_start();
double plonko_page_clock_now();  // milliseconds
void plonko_wait_until(double milliseconds);
}

namespace platform {
namespace {

constexpr double NANOSECONDS_PER_MILLISECOND = 1e6;

}  // namespace

// From now on the page's clock leaves out the time the page is hidden, and back from hiding,
// until the player goes on.
void start_clock() { plonko_page_clock_start(); }

std::int64_t now() {
    return static_cast<std::int64_t>(std::llround(plonko_page_clock_now() * NANOSECONDS_PER_MILLISECOND));
}

// While the clock stands the wait waits for it to move again; the browser has at least one turn.
void wait_until(std::int64_t deadline) { plonko_wait_until(static_cast<double>(deadline) / NANOSECONDS_PER_MILLISECOND); }

}  // namespace platform
