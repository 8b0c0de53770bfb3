// How the frame's wait on Windows reaches the frame's end: the clock's rules, on made-up or real
// time. The wait sleeps on a waitable timer, taking the window's messages as they come. Where
// that timer wakes the program late (Wine's server rounds every wake-up up to a whole
// millisecond, so that each frame came about a millisecond late and the game fell short of 30
// frames a second), the timer is set that much before the frame's end and the last stretch is
// slept with the system's plain delay, which takes no messages for that little while and wakes
// to within a tenth of a millisecond there. The plain delay is used only while it wakes the
// program sooner after the frame's end than the timer would, on average: where it is the one
// that wakes late (on Windows it keeps the system's timer period, up to 15.6 ms), it is left
// alone, and tried once more only after RETRY_AFTER_WAITS waits: one try that a busy moment or a
// jump of the clock made late must not lose it for good.
#pragma once

#include <cstdint>

namespace wake_plan {

// The timer's lateness past which the last stretch is slept otherwise.
inline constexpr std::int64_t LATE_TIMER_NANOSECONDS = 300'000;
// Room for the timer's own spread around its usual lateness, so that it rarely wakes past the end.
inline constexpr std::int64_t SPREAD_NANOSECONDS = 300'000;
// The longest lead: a timer later than this is no timer to lean on.
inline constexpr std::int64_t LONGEST_LEAD_NANOSECONDS = 3'000'000;

// How many waits go by, once the plain delay has been found the later of the two, before it is
// tried afresh: ten seconds of frames, so that where it is truly late it costs one late frame
// in that many.
inline constexpr int RETRY_AFTER_WAITS = 300;

// How late each of the two wakes the program, as running averages over a few frames.
struct WakePlan {
    std::int64_t timer_lateness = 0;
    bool plain_delay_available = false;
    std::int64_t plain_delay_lateness = -1;  // -1: not tried yet, or to be tried afresh
    int waits_without_plain_delay = 0;       // since it was found the later of the two
};

// A wait begins: a plain delay left alone for RETRY_AFTER_WAITS waits is to be tried afresh.
void begin_wait(WakePlan& plan);

// How long before the frame's end the timer is set for: 0 while the timer is on time.
std::int64_t timer_lead(const WakePlan& plan);

// The timer set for the moment aimed at woke the program at the moment given.
void timer_woke(WakePlan& plan, std::int64_t aimed, std::int64_t woke);

// The plain delay, asked to wake the program at the frame's end, woke it at the moment given.
void plain_delay_woke(WakePlan& plan, std::int64_t end, std::int64_t woke);

// Waits until the frame's end on the clock now(): on the timer (sleep_on_timer(nanoseconds),
// which takes the window's messages meanwhile) up to the lead before it, then with the plain
// delay (plain_delay(nanoseconds)) where there is a lead, and on the timer again for whatever is
// left: neither may wake the program before its time on the clock, but either may come early.
template <class Clock, class TimerSleep, class PlainDelay>
void wait_until(WakePlan& plan, std::int64_t end, Clock now, TimerSleep sleep_on_timer, PlainDelay plain_delay) {
    begin_wait(plan);
    const std::int64_t lead = timer_lead(plan);
    const std::int64_t aimed = end - lead;
    for (std::int64_t left = aimed - now(); left > 0; left = aimed - now()) {
        sleep_on_timer(left);
        timer_woke(plan, aimed, now());
    }
    if (const std::int64_t left = end - now(); lead > 0 && left > 0) {
        plain_delay(left);
        plain_delay_woke(plan, end, now());
    }
    for (std::int64_t left = end - now(); left > 0; left = end - now()) sleep_on_timer(left);
}

}  // namespace wake_plan
