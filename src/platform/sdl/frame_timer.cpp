// The desktop's clock and the frame's wait on it, the clock's hooks (core/platform_hooks.hpp).
// The wait sleeps on the monotonic clock to an absolute deadline, never in a busy loop, with
// the process's timer slack made as small as the system allows, so that a wake-up comes tens
// of microseconds late and the rate stays at the target.
#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

#include "frame_clock.hpp"
#include "platform_hooks.hpp"

namespace platform {

using frame_clock::NANOSECONDS_PER_SECOND;

// The timer slack is the time the system may add to a sleep to group wake-ups: every frame's
// wake-up would be late by that much, and the lateness adds up. 1 ns is the least the system
// takes; where it refuses, the default slack stays.
void start_clock() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

std::int64_t now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * NANOSECONDS_PER_SECOND + time.tv_nsec;
}

void wait_until(std::int64_t deadline) {
    if (deadline <= now()) return;
    timespec wake_at{};
    wake_at.tv_sec = static_cast<std::time_t>(deadline / NANOSECONDS_PER_SECOND);
    wake_at.tv_nsec = static_cast<long>(deadline % NANOSECONDS_PER_SECOND);
    // A signal (SIGINT, say) interrupts the sleep; the deadline is absolute, so just sleep on.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake_at, nullptr) == EINTR) {
    }
}

}  // namespace platform
