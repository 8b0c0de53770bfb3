#include "frame_clock.hpp"

#include <algorithm>
#include <cstdio>

namespace frame_clock {

void start(FrameClock& clock, std::int64_t at) {
    clock.pass_start = at;
    clock.last_frame_seconds = 0.0f;
}

void set_target_fps(FrameClock& clock, int fps) {
    // Rounded up, so that a frame is never shorter than 1/fps s.
    clock.target_nanoseconds = fps > 0 ? (NANOSECONDS_PER_SECOND + fps - 1) / fps : 0;
}

void frame_shown(FrameClock& clock, std::int64_t at) {
    const std::int64_t into_pass = at - clock.pass_start;
    // The next frame will most likely be shown as far into its pass as the one before this was.
    if (clock.target_nanoseconds > 0 && clock.shown_into_pass >= 0) {
        clock.spaced_end = at + clock.target_nanoseconds - clock.shown_into_pass - SHOWN_SLACK_NANOSECONDS;
    }
    clock.shown_into_pass = into_pass;
}

std::int64_t frame_end(const FrameClock& clock, std::int64_t shown_at) {
    // Counted from when this pass really began, after the last wake-up, late as it may have been.
    const std::int64_t end = std::max(clock.pass_start + clock.target_nanoseconds, clock.spaced_end);
    return std::max(shown_at, end);
}

void begin_pass(FrameClock& clock, std::int64_t at) {
    clock.last_frame_seconds =
        static_cast<float>(static_cast<double>(at - clock.pass_start) / NANOSECONDS_PER_SECOND);
    clock.pass_start = at;
    clock.spaced_end = 0;
}

std::string target_report(int fps) {
    if (fps <= 0) return "no target frame time: frames run as fast as they are drawn";
    char text[64];
    std::snprintf(text, sizeof text, "target frame time %.2f ms (%d frames a second)", 1000.0 / fps, fps);
    return text;
}

}  // namespace frame_clock
