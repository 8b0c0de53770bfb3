// The frame's wait on the system's clock, by the rules of the frame clock (core/frame_clock.hpp).
// The wait sleeps on the monotonic clock to an absolute deadline, never in a busy loop, with
// the process's timer slack made as small as the system allows, so that a wake-up comes tens
// of microseconds late and the rate stays at the target.
#pragma once

#include <cstdint>

#include "frame_clock.hpp"

namespace frame_timer {

// Makes the process's timer slack, the time the system may add to a sleep to group wake-ups,
// as small as it allows: every frame's wake-up is late by that much, and the lateness adds up.
void sharpen_wake_ups();

// Monotonic time in nanoseconds.
std::int64_t now();

// Sleeps until the frame drawn by now ends.
void wait_out_frame(frame_clock::FrameClock& clock);

// The log line of the target frame time, for an open window.
void report_target(int fps);

// The log line for a vertical sync asked for: the frames are drawn in software, and the timer
// alone paces them.
void report_no_vertical_sync();

}  // namespace frame_timer
