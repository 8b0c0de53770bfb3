/*
 * Paces frames by sleeping to a deadline counted from the previous frame's end, and measures how
 * long each frame really took. start sets the first reference time, and each end_frame waits,
 * stores the length that GetFrameTime returns and moves the reference on.
 */
#include "frame_clock.hpp"

#include <cerrno>
#include <ctime>

#include "layer_state.hpp"
#include "log_line.hpp"
#include "raylib.h"

namespace frame_clock {
namespace {

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

void sleep_until(std::int64_t deadline) {
    timespec wake_at{};
    // Split because tv_nsec must stay below one second: 2,500,000,000 ns becomes 2 s and
    // 500,000,000 ns.
    wake_at.tv_sec = static_cast<std::time_t>(deadline / NANOSECONDS_PER_SECOND);
    wake_at.tv_nsec = static_cast<long>(deadline % NANOSECONDS_PER_SECOND);
    // A signal (SIGINT, say) interrupts the sleep; the deadline is absolute, so just sleep on.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake_at, nullptr) == EINTR) {
    }
}

}  // namespace

std::int64_t now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * NANOSECONDS_PER_SECOND + time.tv_nsec;
}

void start(FrameClock& clock) {
    clock.frame_start = now();
    clock.last_frame_seconds = 0.0f;
}

// At 60 fps the target is 16,666,667 ns, where plain division would give 16,666,666.
void set_target_fps(FrameClock& clock, int fps) {
    // Rounded up, so that a frame is never shorter than 1/fps s.
    clock.target_nanoseconds = fps > 0 ? (NANOSECONDS_PER_SECOND + fps - 1) / fps : 0;
}

void end_frame(FrameClock& clock) {
    const std::int64_t deadline = clock.frame_start + clock.target_nanoseconds;
    if (clock.target_nanoseconds > 0 && now() < deadline) sleep_until(deadline);
    // Read again after the sleep, so a late wake-up counts in this frame's length and the next
    // deadline starts from it; lost time is not caught up.
    const std::int64_t frame_end = now();
    clock.last_frame_seconds =
        static_cast<float>(static_cast<double>(frame_end - clock.frame_start) / NANOSECONDS_PER_SECOND);
    clock.frame_start = frame_end;
}

}  // namespace frame_clock

void SetTargetFPS(int fps) {
    LayerState& state = layer();
    frame_clock::set_target_fps(state.clock, fps);
    // The target is already stored by now; without a window only the log line is skipped.
    if (!window_open(state)) return;
    if (fps > 0) {
        log_line::write(log_line::Level::info, "target frame time %.2f ms (%d frames a second)", 1000.0 / fps, fps);
    } else {
        log_line::write(log_line::Level::info, "no target frame time: frames run as fast as they are drawn");
    }
}

float GetFrameTime(void) { return layer().clock.last_frame_seconds; }
