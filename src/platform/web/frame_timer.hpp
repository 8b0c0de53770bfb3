// The frame's wait on the page's clock, by the rules of the frame clock (core/frame_clock.hpp).
// The page's clock is the browser's monotonic clock with the time the page was hidden taken
// out: while it is hidden the game does not run, and the frame that ends when it is shown
// again lasts as an ordinary frame, so that gravity does not run on out of sight. The wait
// gives the browser control until the frame's end, so that it can paint, take the keys and
// sleep; it never waits in a busy loop.
#pragma once

#include <cstdint>

#include "frame_clock.hpp"

namespace frame_timer {

// Starts the page's clock, which from now on leaves out the time the page is hidden.
void start_page_clock();

// The page's clock in nanoseconds.
std::int64_t now();

// Gives the browser control until the frame drawn by now ends, and while the page is hidden.
void wait_out_frame(frame_clock::FrameClock& clock);

// The log line of the target frame time, for an open canvas.
void report_target(int fps);

// The log line for a vertical sync asked for: the frames are drawn in software, and the timer
// alone paces them.
void report_no_vertical_sync();

}  // namespace frame_timer
