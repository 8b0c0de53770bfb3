#include "frame_timer.hpp"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

#include "log_line.hpp"

namespace frame_timer {
namespace {

using frame_clock::NANOSECONDS_PER_SECOND;

void sleep_until(std::int64_t deadline) {
    timespec wake_at{};
    wake_at.tv_sec = static_cast<std::time_t>(deadline / NANOSECONDS_PER_SECOND);
    wake_at.tv_nsec = static_cast<long>(deadline % NANOSECONDS_PER_SECOND);
    // A signal (SIGINT, say) interrupts the sleep; the deadline is absolute, so just sleep on.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake_at, nullptr) == EINTR) {
    }
}

}  // namespace

void sharpen_wake_ups() {
    // 1 ns is the least the system takes; where it refuses, the default slack stays.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::int64_t now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * NANOSECONDS_PER_SECOND + time.tv_nsec;
}

void wait_out_frame(frame_clock::FrameClock& clock) {
    const std::int64_t drawn_at = now();
    const std::int64_t end = frame_clock::frame_end(clock, drawn_at);
    if (end > drawn_at) sleep_until(end);
}

void report_target(int fps) {
    if (fps > 0) {
        log_line::print(log_line::Level::info, "target frame time %.2f ms (%d frames a second)", 1000.0 / fps, fps);
    } else {
        log_line::print(log_line::Level::info, "no target frame time: frames run as fast as they are drawn");
    }
}

void report_no_vertical_sync() {
    log_line::print(log_line::Level::info,
                    "vertical sync asked for, but this drawing path has none: frames are paced by the timer");
}

}  // namespace frame_timer
