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

void report_target(int fps) { log_line::print(log_line::Level::info, "%s", frame_clock::target_report(fps).c_str()); }

void report_no_vertical_sync() { log_line::print(log_line::Level::info, "%s", frame_clock::NO_VERTICAL_SYNC_REPORT); }

}  // namespace frame_timer
