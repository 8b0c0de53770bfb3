#include "frame_clock.hpp"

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

std::int64_t frame_end(const FrameClock& clock, std::int64_t drawn_at) {
    // Counted from when this pass really began, after the last wake-up, late as it may have been.
    const std::int64_t end = clock.pass_start + clock.target_nanoseconds;
    return drawn_at >= end ? drawn_at : end;
}

void begin_pass(FrameClock& clock, std::int64_t at) {
    clock.last_frame_seconds =
        static_cast<float>(static_cast<double>(at - clock.pass_start) / NANOSECONDS_PER_SECOND);
    clock.pass_start = at;
}

std::string target_report(int fps) {
    if (fps <= 0) return "no target frame time: frames run as fast as they are drawn";
    char text[64];
    std::snprintf(text, sizeof text, "target frame time %.2f ms (%d frames a second)", 1000.0 / fps, fps);
    return text;
}

}  // namespace frame_clock
