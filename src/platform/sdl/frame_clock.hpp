// Frame pacing. A frame ends no earlier than one target frame time after the previous frame
// ended, as measured after the wake-up, so no frame is ever shorter than 1/fps s, however late
// the wake-up before it came. The wait sleeps on the monotonic clock to an absolute deadline,
// never in a busy loop, with the process's timer slack made as small as the system allows, so
// that a wake-up comes tens of microseconds late and the rate stays at the target. A frame that
// is still being drawn when its time is up ends at once. The frame time is the true time from
// the start of one pass of the frame loop to the start of the next, wait included.
//
// The rules below take the time as a number (nanoseconds on the monotonic clock), so that
// they can be run against a made-up clock; wait_out_frame and now() are the real clock.
#pragma once

#include <cstdint>

namespace frame_clock {

struct FrameClock {
    std::int64_t target_nanoseconds = 0;  // 0: no pacing, a frame ends when it is drawn
    std::int64_t pass_start = 0;          // when the current pass of the frame loop began
    float last_frame_seconds = 0.0f;      // 0 until the first frame has ended
};

// The first pass begins at the given time.
void start(FrameClock& clock, std::int64_t at);

// Sets the target frame rate; 0 or less turns pacing off.
void set_target_fps(FrameClock& clock, int fps);

// The frame was drawn and shown by the given time: returns when it ends, one target frame time
// after its pass began, or that time itself when the frame overran it or there is no pacing.
std::int64_t frame_end(const FrameClock& clock, std::int64_t drawn_at);

// The next pass begins at the given time: the frame just ended is the last frame time.
void begin_pass(FrameClock& clock, std::int64_t at);

// Makes the process's timer slack, the time the system may add to a sleep to group wake-ups,
// as small as it allows: every frame's wake-up is late by that much, and the lateness adds up.
void sharpen_wake_ups();

// Monotonic time in nanoseconds.
std::int64_t now();

// Sleeps until the frame drawn by now ends.
void wait_out_frame(FrameClock& clock);

// The log line of the target frame time, for an open window.
void report_target(int fps);

// The log line for a vertical sync asked for: the frames are drawn in software, and the timer
// alone paces them.
void report_no_vertical_sync();

}  // namespace frame_clock
