// Frame pacing. Frames end on a fixed grid of target frame times counted from the first frame,
// so the small lateness of every wake-up never adds up into a slower frame rate. A frame that
// is still being drawn when its grid point passes ends at once and starts a new grid from its
// own end: the frames after it are whole frames again, never a burst of short ones catching
// up; the same goes for a wake-up so late that the next grid point is gone as well. The wait
// is a sleep on the monotonic clock, never a busy loop. The frame time is the true time from
// the start of one pass of the frame loop to the start of the next, wait included. The
// header's SetTargetFPS and GetFrameTime are answered here.
//
// The rules below take the time as a number (nanoseconds on the monotonic clock), so that
// they can be run against a made-up clock; wait_out_frame and now() are the real clock.
#pragma once

#include <cstdint>

namespace frame_clock {

struct FrameClock {
    std::int64_t target_nanoseconds = 0;  // 0: no pacing, a frame ends when it is drawn
    std::int64_t pass_start = 0;          // when the current pass of the frame loop began
    std::int64_t deadline = 0;            // the grid point at which the current frame ends
    float last_frame_seconds = 0.0f;      // 0 until the first frame has ended
};

// The first pass begins at the given time, which is also where the grid starts.
void start(FrameClock& clock, std::int64_t at);

// Sets the target frame rate, the grid counted from the current pass; 0 or less turns pacing off.
void set_target_fps(FrameClock& clock, int fps);

// The frame was drawn and shown by the given time: returns when it ends (its grid point, or
// that time itself when the frame overran its grid point or there is no pacing), and moves
// the deadline to the next frame's grid point.
std::int64_t frame_end(FrameClock& clock, std::int64_t drawn_at);

// The next pass begins at the given time: the frame just ended is the last frame time. A pass
// that begins when its own grid point has passed already starts a new grid.
void begin_pass(FrameClock& clock, std::int64_t at);

// Monotonic time in nanoseconds.
std::int64_t now();

// Sleeps until the frame drawn by now ends.
void wait_out_frame(FrameClock& clock);

}  // namespace frame_clock
