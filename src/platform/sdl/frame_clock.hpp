// Frame pacing: each frame lasts at least the target frame time, measured from the end of the
// previous frame, and the wait is a sleep on the monotonic clock, never a busy loop. The
// header's SetTargetFPS and GetFrameTime are answered here.
#pragma once

#include <cstdint>

namespace frame_clock {

struct FrameClock {
    std::int64_t target_nanoseconds = 0;    // 0: no pacing, a frame ends when it is drawn
    std::int64_t frame_start = 0;           // monotonic time at which the current frame began
    float last_frame_seconds = 0.0f;        // 0 until the first frame has ended
};

// Monotonic time in nanoseconds.
std::int64_t now();

// Starts the first frame now; the last frame time reads 0 until it ends.
void start(FrameClock& clock);

// Sets the target frame rate; 0 or less turns pacing off.
void set_target_fps(FrameClock& clock, int fps);

// Sleeps until the frame has lasted at least the target time, then records its whole length
// as the last frame time and starts the next frame.
void end_frame(FrameClock& clock);

}  // namespace frame_clock
